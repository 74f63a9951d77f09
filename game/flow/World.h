#pragma once

#include "game/combat/Player.h"
#include "game/flow/RunStats.h"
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
  /// Resets the stage, gives the player the stage's path and resets the player; the run's
  /// counts start again from zero.
  void Init();
  /// Starts the player's ride.
  void StartGame();
  /// The counts of the run under way (or of the last one, until the next reset).
  RunStats& Stats() { return stats; }
  const RunStats& Stats() const { return stats; }

 private:
  Handle<Player> player;
  Handle<Stage> stage;
  RunStats stats;
};

}  // namespace rs
