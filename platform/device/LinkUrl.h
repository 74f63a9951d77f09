#pragma once

#include <string_view>

namespace rs {

/// True when `url` is a link a browser may open in a new tab for the game: an http, https,
/// mailto or market (a store's) URL, its scheme in any case. False for every other scheme
/// ("javascript:", "data:", "blob:", "file:", ...), which a tab would run or read as the
/// page's own, and for text without a scheme.
bool IsTabLink(std::string_view url);

}  // namespace rs
