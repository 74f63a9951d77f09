#pragma once

#include <stdexcept>

namespace rs {

/// Something the user gave that the program cannot take: an option, or a file named on the command
/// line or read because of one (a scene, a template file, an input script). The runner ends with
/// exit status 2 for it and for nothing else; a fault of the program or of what it stored itself
/// (a damaged preference, a curve built with a NaN key) is no InputError and ends with status 1.
/// what() is one line.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rs
