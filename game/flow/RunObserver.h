#pragma once

namespace rs {

class Component;
class Enemy;
class Player;
class Unit;

/// Watches the game from beside it: writes the units' and the game screens' events to the trace
/// ("activate", "path_end", "shot", "hit", "die", "finish", "player_die", "screen") and counts
/// the run's shots, hits and kills into the live controller's tally. The game's registration
/// makes it the watcher of every unit and screen; the game itself neither traces nor counts.
class RunObserver {
 public:
  /// Listens to the unit's actions, and to those of its kind (a player's shots, finish and
  /// death; an enemy's hits and deaths). Called once per unit, at the start of its creation
  /// step, so that these listeners come first: the trace keeps the order the game raised in.
  static void Watch(Unit& unit);
  /// A game screen is about to be shown or hidden.
  static void ScreenShown(const Component& screen, bool shown);

 private:
  static void WatchPlayer(Player& player);
  static void WatchEnemy(Enemy& enemy);
};

}  // namespace rs
