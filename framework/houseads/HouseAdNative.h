#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"

namespace rs {

class Button;
class Text;
class VideoPlayer;

/// A cross-promotion panel: the promotion video, title and description of the app the
/// catalogue's rotation has chosen, opening the app's store page when pressed. It counts each
/// showing and records a press in the preferences, which every panel shares.
class HouseAdNative : public Component {
 public:
  /// The ad view (video, texts, button) and the alternative view that Init hides; while the
  /// alternative is shown, presses do nothing.
  Handle<GameObject> ad;
  Handle<GameObject> noAd;
  /// The press target.
  Handle<Button> button;
  /// Labels of the entry's description and name.
  Handle<Text> info;
  Handle<Text> gameName;
  /// Plays the promotion video, on a rectangular element under `ad`.
  Handle<VideoPlayer> video;
  /// Shown while the video prepares or a catalogue with something to show is not parsed yet.
  Handle<GameObject> loadingImage;
  /// Shown when there is nothing to advertise. Scenes name the field "commingSoonText", as the
  /// panel's authored scenes spell it.
  Handle<GameObject> comingSoonText;
  /// Runs Init each time the panel is enabled, as a screen that shows it would (an authored
  /// call; off by default).
  bool initOnEnable = false;

  /// The video element's anchored position and x scale when the panel was created.
  Vector2 initVideoPos{0, 0};
  float initVideoScale = 1;
  /// Store link of the entry this panel loaded last; empty until the first load.
  std::string storeLink;
  /// The current entry must be loaded on the next showing even if the rotation does not move.
  bool haveToLoad = true;
  /// Index of the entry this panel loaded last, in the list shown then.
  int contentsIndex = 0;
  /// The running video routine, if any.
  RoutineHandle playVideoRoutine;

  /// Editor fields: ad, noAd, button, info, gameName, video, loadingImage, commingSoonText (the
  /// member comingSoonText), initOnEnable.
  static void Reflect(FieldList<HouseAdNative>& f);

  /// Remembers the video placement, connects the button and subscribes Init to the end of
  /// catalogue loading (for as long as this panel exists).
  void Awake() override;
  /// Runs Init when initOnEnable is set.
  void OnEnable() override;

  /// Sets the view from the catalogue: the ad (a parsed catalogue holds an app that is not
  /// installed; ShowAd runs), loading (there is something to show but no parse completed) or
  /// coming soon (nothing to show). Switches the panel's own object on.
  void Init();
  /// Shows the rotation's current entry and counts the showing; does nothing while the panel is
  /// hidden in the hierarchy. Traces {"ev":"houseads_show","index":I,"game":NAME}.
  void ShowAd();
  /// A press: unless the alternative view is shown, records it, traces
  /// {"ev":"houseads_click","index":I} and opens the store link when it is a web or store
  /// address (http, https, market or itms-apps); another link is logged and not opened.
  void OnClickButton();
  /// A new routine, not started: shows the loading view and plays the video out of the
  /// element tree until it is prepared, then puts it back under `ad` at its first placement
  /// (anchored position, scale and place among its siblings). A video the player cannot play is
  /// reported to HouseAdManager::ReplaceBrokenVideo, which fetches a new copy.
  Routine PlayVideoRoutine();

  /// True for a link a press may open: an http, https, market or itms-apps address.
  static bool IsStoreAddress(std::string_view link);

 private:
  /// The name of the entry this panel loaded last.
  std::string shownGameName;
  /// Where the video element stood among its siblings when the panel was created: put back
  /// there, it is drawn in the order authored.
  int initVideoSiblingIndex = 0;
};

}  // namespace rs
