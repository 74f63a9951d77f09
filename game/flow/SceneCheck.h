#pragma once

#include <string>
#include <vector>

namespace rs {

class Engine;

/// Authoring errors the running game does not test, found in a loaded scene: one line per
/// finding, "OBJECT/PATH: what is wrong", in hierarchy order.
std::vector<std::string> CheckScene(const Engine& engine);

}  // namespace rs
