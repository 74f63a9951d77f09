#pragma once

#include "game/combat/Player.h"
#include "game/flow/Stage.h"

namespace rs {

class Player;

/// The player and the stage of the run.
class World : public Component {
 public:
  /// Finds the player and the stage on this object or below.
  void Awake() override;
  Player* GetPlayer() const { return player.Get(); }
  Stage* GetStage() const { return stage.Get(); }
  /// Resets the stage, gives the player the stage's path and resets the player.
  void Init();
  /// Starts the player's ride.
  void StartGame();

 private:
  Handle<Player> player;
  Handle<Stage> stage;
};

}  // namespace rs
