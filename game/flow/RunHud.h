#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;
class RectTransform;
class Text;

/// The small display over the play while a run is on: the stage's enemies left and how far
/// along its path the player has come. It is an object of its own, apart from the play screen
/// that the end of a run hides, and shows `content` exactly while the world's run is open: from
/// the press that starts the ride to the first of its finish and death. It takes no presses (the
/// player's camera keeps them) but its pause button, traces nothing and, while the counts stay,
/// writes nothing.
class RunHud : public Component {
 public:
  /// Connects the pause button, when set, to the scene's pause screen.
  void Awake() override;
  /// After the frame's steps: shows or hides the content and brings the counts up to date.
  void LateUpdate() override;

  /// Editor fields: content, enemiesText, enemiesPrefix, progressFill, pauseButton.
  static void Reflect(FieldList<RunHud>& f);

  /// What shows while a run is on.
  Handle<GameObject> content;
  /// Reads `enemiesPrefix` followed by the number of enemies left.
  Handle<Text> enemiesText;
  std::string enemiesPrefix = "Enemies ";
  /// The bar's filled part: its right anchor is the player's progress (0 to 1).
  Handle<RectTransform> progressFill;
  /// Pauses the run, as the back key does.
  Handle<Button> pauseButton;

 private:
  void ShowEnemies(int alive);
  void ShowProgress(float progress);

  int shownEnemies_ = -1;
  float shownProgress_ = -1;
};

}  // namespace rs
