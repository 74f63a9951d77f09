#pragma once

#include "game/feedback/TransformKick.h"
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace rs {

class Player;

/// What the player sees when killed: the camera shakes and a red edge flares round the screen
/// and fades, at the death that lost the run. An enemy that keeps attacking a dead player (or
/// attacks after a win) kills again without them; a scene without a controller has them at
/// each of the player's deaths.
class DeathFeedback : public Component {
 public:
  /// Hides the edge.
  void Awake() override;
  /// Listens to the controller's lost runs, or without one to the player's deaths.
  void Start() override;
  /// Fades the edge.
  void Update() override;

  /// Editor fields: player, cameraShake, edge, edgeTime.
  static void Reflect(FieldList<DeathFeedback>& f);

  Handle<Player> player;
  Handle<TransformKick> cameraShake;
  /// The red edge's group; its alpha goes to 1 at a death and back to 0 over edgeTime.
  Handle<CanvasGroup> edge;
  /// Seconds (scaled) the edge takes to fade.
  float edgeTime = 0.9f;

 private:
  void OnPlayerDie();

  float edgeLeft_ = 0;
};

}  // namespace rs
