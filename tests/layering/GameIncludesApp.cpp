// The game stands below the runner, so this include must not compile: the build of this file is a
// test that expects it to fail.
#include "app/Options.h"
