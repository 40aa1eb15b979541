// The page's side of the HTTP client: what Emscripten's fetch leaves out.
mergeInto(LibraryManager.library, {
  // Whether `url` is an absolute address the browser can parse: opening one it cannot throws.
  ss_fetch_address_ok: function (url) {
    try {
      new URL(UTF8ToString(url));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // Stops a transfer in flight. Closing a fetch frees it but leaves its request running, which would
  // write its late result into freed memory.
  ss_fetch_abort__deps: ['$Fetch'],
  ss_fetch_abort: function (id) {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
  },
});
