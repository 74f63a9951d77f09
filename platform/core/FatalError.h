#pragma once

#include <stdexcept>

namespace rs {

/// A failure the frame loop cannot go on after (memory ran out inside a component's step or a
/// routine). It is never logged and swallowed: it leaves Engine::Step, and the program ends with
/// its message and a non-zero exit status.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rs
