/*
 * Runs one promotion panel from catalogue to store page. Init chooses between the ad, loading and
 * coming-soon views; in the ad view ShowAd loads the rotation's entry, fills the labels and starts
 * PlayVideoRoutine, and a press opens the link held in storeLink. The rotation index, showing
 * count and click flag live in PlayerPrefsManager, so panels affect one another through them.
 * Awake has to run before the first showing, because the routine restores the placement recorded
 * there.
 */
#include "framework/houseads/HouseAdNative.h"

#include <array>
#include <cctype>

#include "framework/houseads/HouseAdManager.h"
#include "framework/services/BehaviourExtensions.h"
#include "framework/services/PlayerPrefsManager.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/math/Mathf.h"
#include "platform/routines/Waits.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace rs {
namespace {

/// How long the video routine waits between asks while the video prepares, in real seconds.
constexpr float kPreparePollSeconds = 0.2f;

void SetActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

bool ShownInHierarchy(const Handle<GameObject>& object) {
  const GameObject* o = object.Get();
  return o && o->ActiveInHierarchy();
}

}  // namespace

void HouseAdNative::Reflect(FieldList<HouseAdNative>& f) {
  f.Field("ad", &HouseAdNative::ad);
  f.Field("noAd", &HouseAdNative::noAd);
  f.Field("button", &HouseAdNative::button);
  f.Field("info", &HouseAdNative::info);
  f.Field("gameName", &HouseAdNative::gameName);
  f.Field("video", &HouseAdNative::video);
  f.Field("loadingImage", &HouseAdNative::loadingImage);
  f.Field("commingSoonText", &HouseAdNative::comingSoonText);
  f.Field("initOnEnable", &HouseAdNative::initOnEnable);
}

void HouseAdNative::Awake() {
  if (VideoPlayer* player = video.Get()) {
    if (auto* element = dynamic_cast<RectTransform*>(&player->GetTransform()))
      initVideoPos = element->AnchoredPosition();
    // Only x is kept and the routine writes it back to all three axes, so the element is taken to
    // be scaled uniformly.
    initVideoScale = player->GetTransform().LocalScale().x;
    initVideoSiblingIndex = player->GetTransform().GetSiblingIndex();
  }
  if (Button* b = button.Get()) b->onClick.Add(*this, [this] { OnClickButton(); });
  // Init runs again when loading ends, which is how a panel waiting in the loading view gets to
  // its ad.
  HouseAdManager::LoadNativeDataEndAction().Add(*this, [this] { Init(); });
}

void HouseAdNative::OnEnable() {
  if (initOnEnable) Init();
}

void HouseAdNative::Init() {
  // This comes before the views are chosen, because ShowAd returns early for a panel that is not
  // active in the hierarchy.
  GetGameObject().SetActive(true);
  SetActive(ad, false);
  SetActive(noAd, false);
  SetActive(loadingImage, false);
  SetActive(comingSoonText, false);
  if (HouseAdManager::HaveToShowNativeBoost() || HouseAdManager::HaveToShowNativeNormal()) {
    if (HouseAdManager::LoadedNativeData()) {
      SetActive(ad, true);
      ShowAd();
    } else {
      SetActive(loadingImage, true);
    }
  } else {
    SetActive(comingSoonText, true);
  }
}

void HouseAdNative::ShowAd() {
  if (!GetGameObject().ActiveInHierarchy()) return;
  // Another panel moved the rotation since this one loaded.
  if (contentsIndex != PlayerPrefsManager::NativeIndex()) haveToLoad = true;
  std::string name, contents;
  contentsIndex =
      HouseAdManager::LoadNativeData(video.Get(), storeLink, name, contents, haveToLoad);
  // With an empty name the labels and shownGameName keep what the previous load gave them.
  if (!name.empty()) {
    shownGameName = name;
    if (Text* label = gameName.Get()) label->SetText(name);
    if (Text* label = info.Get()) label->SetText(contents);
  }
  if (VideoPlayer* player = video.Get()) {
    // Without a decoder the panel shows the game's name and text alone: a video that can never
    // play would count as a broken download, removed and fetched again and again.
    const bool plays = VideoPlayer::DecoderBuilt();
    player->GetGameObject().SetActive(plays);
    // Restarting stops a routine still waiting from an earlier showing; two at once would both
    // move the same video element.
    if (plays) BehaviourExtensions::RestartCoroutine(*this, playVideoRoutine, PlayVideoRoutine());
  }
  // Counted after the load, so an entry newly chosen there with 0 showings ends this call with 1.
  // The saturating add keeps a very large count from overflowing.
  PlayerPrefsManager::SetNativeShowNum(
      Mathf::SaturatingAdd(PlayerPrefsManager::NativeShowNum(), 1));
  if (Trace::Enabled())
    Trace::Emit("houseads_show", {{"index", contentsIndex}, {"game", shownGameName}});
}

void HouseAdNative::OnClickButton() {
  if (ShownInHierarchy(noAd)) return;
  // The click is recorded before the link is checked, so a press counts even when its link is then
  // refused.
  PlayerPrefsManager::SetNativeClicked(true);
  if (Trace::Enabled()) Trace::Emit("houseads_click", {{"index", contentsIndex}});
  if (IsStoreAddress(storeLink))
    Application::OpenURL(storeLink);
  else
    Log::Warning(OneLine("HouseAdNative: not opening \"" + storeLink +
                         "\": a store link must be an http, https, market or itms-apps address"));
}

Routine HouseAdNative::PlayVideoRoutine() {
  SetActive(loadingImage, true);
  // Out of the element tree while it prepares; the placement it had is restored after.
  video->GetTransform().SetParent(nullptr, true);
  video->Play();
  while (!video->IsPrepared()) {
    // A cached copy that does not play is fetched again instead of waited on for good.
    if (video->HasFailed()) HouseAdManager::ReplaceBrokenVideo(*video);
    video->Play();
    co_yield WaitForSecondsRealtime(kPreparePollSeconds);
    // The player may have been destroyed during the wait, and everything below dereferences it.
    if (!video) co_return;
  }
  HouseAdManager::VideoPrepared(*video);
  SetActive(loadingImage, false);
  if (GameObject* adObject = ad.Get()) {
    video->GetTransform().SetParent(&adObject->GetTransform(), true);
    // The index counts within a parent, so it can be set only once the element is back under the
    // ad view.
    video->GetTransform().SetSiblingIndex(initVideoSiblingIndex);
  }
  if (auto* element = dynamic_cast<RectTransform*>(&video->GetTransform()))
    element->SetAnchoredPosition(initVideoPos);
  video->GetTransform().SetLocalScale(Vector3(initVideoScale, initVideoScale, initVideoScale));
  video->SetPlaybackSpeed(1);
}

bool HouseAdNative::IsStoreAddress(std::string_view link) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "market://",
                                                               "itms-apps://"};
  for (std::string_view scheme : kSchemes) {
    if (link.size() <= scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(link[i])) == scheme[i];
    if (same) return true;
  }
  return false;
}

}  // namespace rs
