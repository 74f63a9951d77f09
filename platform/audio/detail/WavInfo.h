#pragma once

#include <string>

namespace rs::detail {

/// How long the WAV file at `path` plays, in seconds, from its header; -1 when the file is not a
/// readable WAV file.
double WavSeconds(const std::string& path);

}  // namespace rs::detail
