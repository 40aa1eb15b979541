// The module the HTTP client loads on its first request: libcurl's functions in a table, nothing more.
#include "engine/net/detail/CurlApi.h"

extern "C" __attribute__((visibility("default"))) const ss::detail::CurlApi* ss_curl_api() {
  static const ss::detail::CurlApi api{
      &curl_global_init,         &curl_multi_init,    &curl_multi_cleanup,   &curl_multi_add_handle,
      &curl_multi_remove_handle, &curl_multi_perform, &curl_multi_info_read, &curl_multi_poll,
      &curl_easy_init,           &curl_easy_cleanup,  &curl_easy_setopt,     &curl_easy_getinfo,
      &curl_easy_strerror,
  };
  return &api;
}
