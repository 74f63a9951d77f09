#include "platform/net/WebAddress.h"

#include <memory>
#include <string>

#include "platform/net/detail/CurlLibrary.h"

namespace rs {

namespace {

/// The functions of the loaded library; only called once IsWebAddress found it loaded.
const detail::Curl& Api() {
  std::string unused;
  return *detail::LoadedCurl(unused);
}

struct UrlHandleDeleter {
  void operator()(CURLU* url) const { Api().urlCleanup(url); }
};
struct PartDeleter {
  void operator()(char* part) const { Api().free(part); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;
using Part = std::unique_ptr<char, PartDeleter>;

/// The part of a parsed URL, or null when it has none.
Part GetPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (Api().urlGet(url, which, &text, 0) != CURLUE_OK) return nullptr;
  return Part(text);
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return false;
  // Without libcurl nothing is downloaded: no text is a web address (the first request says why).
  std::string unavailable;
  if (!detail::LoadedCurl(unavailable)) return false;
  const UrlHandle url(Api().url());
  if (!url) return false;
  // Without CURLU_GUESS_SCHEME a text with no scheme is refused instead of being read as a host.
  if (Api().urlSet(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
    return false;
  const Part scheme = GetPart(url.get(), CURLUPART_SCHEME);
  const Part host = GetPart(url.get(), CURLUPART_HOST);
  if (!scheme || !host || *host.get() == '\0') return false;
  // curl gives the scheme in lower case.
  const std::string_view name(scheme.get());
  return name == "http" || name == "https";
}

}  // namespace rs
