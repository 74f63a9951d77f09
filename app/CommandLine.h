#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/core/InputError.h"

namespace rs {

/// A bad command line: the message is one line naming the option and what is wrong with it.
class BadOption : public InputError {
 public:
  using InputError::InputError;
};

/// Reads the runner's command line (docs/runner.md). Numbers are decimal only ("010" is ten) and
/// checked against the ranges of Options; a path option with a NUL byte or an empty path is
/// refused. `args` leaves out the program's name. Returns the options, or nothing after writing
/// the help text to `help` when --help was given. Throws BadOption for anything else.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::ostream& help);

}  // namespace rs
