#pragma once

#include <string>
#include <string_view>

namespace rs {

/// The text with control characters escaped as \uXXXX and bytes that do not form UTF-8 as \xNN,
/// so that a message quoting a file's content stays one line of valid UTF-8.
std::string OneLine(std::string_view text);

}  // namespace rs
