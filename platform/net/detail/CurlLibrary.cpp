/*
 * Fills one process-wide table of libcurl function pointers from the shared library and
 * initialises curl through it. LoadedCurl and LoadCurlAhead share a single LibraryLoader, which is
 * given LoadCurl as the work to run. A caller gets a pointer to the filled table once loading has
 * succeeded, or null with the reason in `error`.
 */
#include "platform/net/detail/CurlLibrary.h"

#include "platform/core/detail/SharedLibrary.h"

namespace rs::detail {

namespace {

// The soname of the major version the headers are of (4 since curl 7.16).
static_assert(LIBCURL_VERSION_NUM >= 0x071000, "libcurl.so.4 is the soname of curl 7.16 and later");
constexpr const char* kSoname = "libcurl.so.4";

Curl functions{};

bool LoadCurl(std::string& error) {
  const SharedLibrary library = SharedLibrary::Open(kSoname, error);
  if (!library) return false;
  library.Find(functions.globalInit, "curl_global_init", error);
  library.Find(functions.easyInit, "curl_easy_init", error);
  library.Find(functions.easyCleanup, "curl_easy_cleanup", error);
  library.Find(functions.easySetopt, "curl_easy_setopt", error);
  library.Find(functions.easyGetinfo, "curl_easy_getinfo", error);
  library.Find(functions.easyPause, "curl_easy_pause", error);
  library.Find(functions.easyStrerror, "curl_easy_strerror", error);
  library.Find(functions.multiInit, "curl_multi_init", error);
  library.Find(functions.multiCleanup, "curl_multi_cleanup", error);
  library.Find(functions.multiAddHandle, "curl_multi_add_handle", error);
  library.Find(functions.multiRemoveHandle, "curl_multi_remove_handle", error);
  library.Find(functions.multiPerform, "curl_multi_perform", error);
  library.Find(functions.multiInfoRead, "curl_multi_info_read", error);
  library.Find(functions.multiStrerror, "curl_multi_strerror", error);
  library.Find(functions.url, "curl_url", error);
  library.Find(functions.urlCleanup, "curl_url_cleanup", error);
  library.Find(functions.urlSet, "curl_url_set", error);
  library.Find(functions.urlGet, "curl_url_get", error);
  library.Find(functions.free, "curl_free", error);
  // The lookups are not checked one by one: a failed one shows as text in `error`, tested once
  // here, before the first call through the table.
  if (!error.empty()) return false;
  // Once a process, before any other thread calls curl.
  const CURLcode init = functions.globalInit(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) {
    // easyStrerror is usable although the initialisation failed, since it only maps a code to
    // text.
    error = std::string("cannot initialise curl: ") + functions.easyStrerror(init);
    return false;
  }
  return true;
}

// The static is built on the first call, and C++ builds it once even when two threads arrive
// together, so both get the same loader.
LibraryLoader& Loader() {
  static LibraryLoader loader(&LoadCurl);
  return loader;
}

}  // namespace

const Curl* LoadedCurl(std::string& error) { return Loader().Loaded(error) ? &functions : nullptr; }

void LoadCurlAhead() { Loader().LoadAhead(); }

}  // namespace rs::detail
