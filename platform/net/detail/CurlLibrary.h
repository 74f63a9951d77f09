#pragma once

// libcurl as the requests reach it: its functions, looked up when the first request is made (or
// LoadAhead asks), never linked, so that a start pays nothing for curl and the twenty-odd TLS,
// Kerberos and LDAP libraries it brings until it downloads.

#include <curl/curl.h>

#include <string>

namespace rs::detail {

/// libcurl's functions the requests and the web-address check call.
struct Curl {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_pause) easyPause;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_multi_strerror) multiStrerror;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) urlCleanup;
  decltype(&curl_url_set) urlSet;
  decltype(&curl_url_get) urlGet;
  decltype(&curl_free) free;
};

/// libcurl, loaded and initialised by the first caller of the process (waiting for LoadCurlAhead
/// when it runs); null, with `error` set, when it cannot be.
const Curl* LoadedCurl(std::string& error);

/// Starts loading libcurl on a thread of its own, for a program that will download soon.
void LoadCurlAhead();

}  // namespace rs::detail
