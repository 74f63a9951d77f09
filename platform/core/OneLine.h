#pragma once

#include <string>
#include <string_view>

namespace rs {

/// The text with control characters escaped as \uXXXX, so that a message quoting a file's
/// content stays one line.
std::string OneLine(std::string_view text);

}  // namespace rs
