/*
 * Polls the scene's world once per LateUpdate and mirrors it into a text and a bar. The world's
 * tally decides whether the content is active; while a run is open, the stage supplies the enemy
 * count and the player the progress. ShowEnemies and ShowProgress remember the last value they
 * were given and return early when it comes again. The pause button looks up the world and the
 * pause screen at each click, so it holds no pointer to either.
 */
#include "game/flow/RunHud.h"

#include <charconv>
#include <string_view>

#include "framework/services/SoundManager.h"
#include "game/flow/MainScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs {

void RunHud::Reflect(FieldList<RunHud>& f) {
  f.Field("content", &RunHud::content);
  f.Field("enemiesText", &RunHud::enemiesText);
  f.Field("enemiesPrefix", &RunHud::enemiesPrefix);
  f.Field("progressFill", &RunHud::progressFill);
  f.Field("pauseButton", &RunHud::pauseButton);
}

void RunHud::Awake() {
  if (Button* button = pauseButton.Get())
    button->onClick.Add(*this, [] {
      const World* world = MainScene::GetWorld();
      const MainUI* ui = MainScene::GetMainUI();
      PauseScreen* pause = ui ? ui->GetPauseScreen() : nullptr;
      if (!pause || !world || !world->Tally().IsOpen()) return;
      SoundManager::PlayOneShot(SoundType::Button);
      pause->Show();
    });
}

void RunHud::ShowEnemies(int alive) {
  if (alive == shownEnemies_) return;
  shownEnemies_ = alive;
  Text* text = enemiesText.Get();
  if (!text) return;
  // Composed in place, so a change of the count allocates nothing.
  char line[64];
  // Keeps 12 of the 64 bytes free for the number, so a prefix longer than 52 characters is cut.
  // The longest 32-bit value, -2147483648, takes 11. Neither call writes a terminator, so the
  // length comes from the end pointer: "Enemies " and 7 give 9 characters.
  const size_t prefix = enemiesPrefix.copy(line, sizeof(line) - 12);
  const auto end = std::to_chars(line + prefix, line + sizeof(line), alive).ptr;
  text->SetText(std::string_view(line, static_cast<size_t>(end - line)));
}

void RunHud::ShowProgress(float progress) {
  if (progress == shownProgress_) return;
  shownProgress_ = progress;
  if (RectTransform* fill = progressFill.Get()) {
    const Vector2 anchor = fill->AnchorMax();
    fill->SetAnchorMax(Vector2(progress, anchor.y));
  }
}

void RunHud::LateUpdate() {
  const World* world = MainScene::GetWorld();
  const bool runOn = world && world->Tally().IsOpen();
  if (GameObject* shown = content.Get(); shown && shown->ActiveSelf() != runOn)
    shown->SetActive(runOn);
  if (!runOn) {
    // Back to the start while hidden, so a reset leaves the bar as the scene authored it.
    ShowProgress(0);
    return;
  }
  if (const Stage* stage = world->GetStage()) ShowEnemies(stage->EnemiesAlive());
  if (const Player* player = world->GetPlayer()) ShowProgress(player->PathProgress());
}

}  // namespace rs
