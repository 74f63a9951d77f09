#pragma once

#include <string>

namespace rs {

class Engine;

/// Shows `line` across the top of `engine`'s screen, over everything else, in place of any
/// error shown there before: a file --watch reloaded did not load, the last good stage runs on.
void ShowWatchError(Engine& engine, const std::string& line);

}  // namespace rs
