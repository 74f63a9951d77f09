#pragma once

#include <string_view>

namespace rs {

/// True when `text` is a whole web address: an "http://" or "https://" URL (the scheme in any
/// case) that names a host, as libcurl's URL parser reads it. False for everything else: file
/// URLs, other schemes, a bare name or host without a scheme, a NUL byte. Callers check an
/// address taken from downloaded data with it before fetching, so that such data can only
/// lead to the web, never to a local file.
bool IsWebAddress(std::string_view text);

}  // namespace rs
