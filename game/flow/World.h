#pragma once

#include "game/combat/Player.h"
#include "game/flow/RunTally.h"
#include "game/flow/Stage.h"

namespace rs {

class Player;

/// The player and the stage of the run.
class World : public Component {
 public:
  /// Finds the player and the stage on this object or below, and has every attack of an enemy
  /// below it that lands kill the player.
  void Awake() override;
  Player* GetPlayer() const { return player.Get(); }
  Stage* GetStage() const { return stage.Get(); }
  /// Resets the stage, gives the player the stage's path and resets the player; no run is on
  /// and the counts start again from zero.
  void Init();
  /// Opens the run and starts the player's ride.
  void StartGame();
  /// The run under way (or the last one, until the next reset) and its counts.
  RunTally& Tally() { return tally; }
  const RunTally& Tally() const { return tally; }

 private:
  Handle<Player> player;
  Handle<Stage> stage;
  RunTally tally;
};

}  // namespace rs
