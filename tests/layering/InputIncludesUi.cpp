// Input stands below the user interface, so this include must not compile: the build of this file
// is a test that expects it to fail.
#include "platform/ui/EventSystem.h"
