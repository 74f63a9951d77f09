#pragma once

#include <string>
#include <string_view>

namespace rs {

/// Escapes text for a URL in the form-field style (application/x-www-form-urlencoded): the
/// UTF-8 bytes of letters, digits and "*-._" stay, a space becomes "+", every other byte
/// becomes "%XX" with upper-case hex digits.
std::string EscapeURL(std::string_view text);

}  // namespace rs
