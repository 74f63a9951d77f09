// The framework stands below the game, so this include must not compile: the build of this file is
// a test that expects it to fail.
#include "game/combat/Player.h"
