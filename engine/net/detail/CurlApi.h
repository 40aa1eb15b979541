#pragma once
// libcurl and the TLS, name and login libraries behind it (5 MB resident, twenty-five libraries) load with
// the first HTTP request: the functions the client calls come from a module of their own.
#include <curl/curl.h>

#include <filesystem>
#include <string>

namespace ss::detail {

/// The libcurl functions the HTTP client calls, as the module exports them.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
};

/// The module's entry point: the table, filled.
using CurlApiFn = const CurlApi* (*)();

/// The name the module exports its entry point under.
inline constexpr const char* kCurlApiSymbol = "ss_curl_api";

/// Loads the HTTP module at `module` and returns its table; null with `*error` set when it cannot be loaded.
const CurlApi* LoadCurlApi(const std::filesystem::path& module, std::string* error);

}  // namespace ss::detail
