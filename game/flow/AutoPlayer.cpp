#include "game/flow/AutoPlayer.h"

#include "framework/ui/CommonUI.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/input/Camera.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace rs {
namespace {

bool Shown(const Component* screen) {
  return screen && screen->GetGameObject().ActiveInHierarchy();
}

bool OnScreen(Vector3 p) {
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::Width()) &&
         p.y < static_cast<float>(Screen::Height());
}

}  // namespace

void AutoPlayer::Press(Vector2 point, double now) {
  InputState::PointerDown(point);
  pressPoint_ = point;
  releasePending_ = true;
  lastPress_ = now;
}

std::optional<Vector2> AutoPlayer::EnemyOnScreen() const {
  World* world = MainScene::GetWorld();
  Player* player = world ? world->GetPlayer() : nullptr;
  Camera* camera = Camera::Main();
  if (!player || !camera) return std::nullopt;
  const auto sets = player->CurrentActivateSets();
  // Enemies already brought to life first; one that was never activated (its mark passed
  // unfired) still holds the player, so it is shot when nothing else is left.
  const size_t fired = static_cast<size_t>(player->FiredActivateSets());
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < sets.size(); ++i) {
      if ((pass == 0) != (i < fired)) continue;
      auto* enemy = dynamic_cast<Enemy*>(sets[i].Unit.Get());
      if (!enemy || !enemy->IsAlive() || enemy->IsHit()) continue;
      if (!enemy->GetGameObject().ActiveInHierarchy()) continue;
      const Vector3 chest = enemy->GetTransform().Position() + Vector3(0, 1.2f, 0);
      const Vector3 screen = camera->WorldToScreenPoint(chest);
      if (OnScreen(screen)) return Vector2(screen.x, screen.y);
    }
    if (!player->AtSegmentEnd()) break;  // the rest may still be brought to life on the way
  }
  return std::nullopt;
}

static std::optional<Vector2> CentreOf(const Component* element) {
  auto* rect = element ? dynamic_cast<RectTransform*>(&element->GetTransform()) : nullptr;
  if (!rect) return std::nullopt;
  const auto corners = rect->GetWorldCorners();
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  return Vector2(centre.x, centre.y);
}

std::optional<Vector2> AutoPlayer::NotNowButtonOnScreen() const {
  CommonUI* ui = CommonUI::Instance();
  RateAppScreen* screen = ui ? ui->rateAppScreen.Get() : nullptr;
  RateAppBox* box = screen ? screen->rateAppBox.Get() : nullptr;
  if (!Shown(box) || !Shown(box->notNowButton.Get())) return std::nullopt;
  return CentreOf(box->notNowButton.Get());
}

std::optional<Vector2> AutoPlayer::NextButtonOnScreen() const {
  MainUI* ui = MainScene::GetMainUI();
  if (!ui) return std::nullopt;
  for (EndScreen* screen : {static_cast<EndScreen*>(ui->GetWinScreen()),
                            static_cast<EndScreen*>(ui->GetLoseScreen())}) {
    if (!Shown(screen) || !screen->NextButton()) continue;
    if (auto centre = CentreOf(screen->NextButton())) return centre;
  }
  return std::nullopt;
}

void AutoPlayer::BeforeFrame(Engine& engine, bool pressNext) {
  if (releasePending_) {
    InputState::PointerUp(pressPoint_);
    releasePending_ = false;
    return;  // one press at a time: down in one frame, up in the next
  }
  MainUI* ui = MainScene::GetMainUI();
  if (!ui) return;
  const double now = engine.Time().Time();
  // As a player would: nothing while the logo shows; a rating request is declined.
  if (CommonUI::ModalShown()) {
    if (now - lastPress_ >= 0.5)
      if (auto notNow = NotNowButtonOnScreen()) Press(*notNow, now);
    return;
  }
  const bool ended = Shown(ui->GetWinScreen()) || Shown(ui->GetLoseScreen());
  if (ended) {
    if (inRun_) {
      inRun_ = false;
      ++finishedRuns_;
      lastPress_ = now;  // a short pause on the end screen before "Next"
      return;
    }
    if (pressNext && now - lastPress_ >= 0.5)
      if (auto next = NextButtonOnScreen()) Press(*next, now);
    return;
  }
  if (Shown(ui->MainScreen())) {
    // The title is up before the first reset too; a press then starts a run the reset undoes,
    // so pressing goes on while the title shows.
    if (now >= 0.25 && now - lastPress_ >= 0.25) {
      inRun_ = true;
      Press(Vector2(Screen::Width() * 0.5f, Screen::Height() * 0.5f), now);
    }
    return;
  }
  if (inRun_ && now - lastPress_ >= pressInterval_)
    if (auto target = EnemyOnScreen()) Press(*target, now);
}

}  // namespace rs
