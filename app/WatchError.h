#pragma once

#include <exception>
#include <string>

namespace rs {

class Engine;

/// The banner's line for the error of a stage that did not load. A scene value's JSON pointer
/// becomes the object's path and the field, as --check names objects
/// ("MainScene/World/Stage/Wave1/Rusher: moveSpeed: what is wrong"); the file is left out when
/// it is `sceneFile`. Other errors give their own one line.
std::string WatchErrorText(const std::exception& error, const std::string& sceneFile);

/// Shows `line` in a banner over everything else, in place of any error shown there before: a
/// file --watch reloaded did not load, the last good stage runs on. The banner keeps to a band
/// at the top (or the bottom) clear of the screen's buttons, re-placed as they come and go;
/// presses pass through it, and its text wraps between words.
void ShowWatchError(Engine& engine, const std::string& line);

}  // namespace rs
