/*
 * Opens a shared library, looks up one symbol in it and turns a failure of either step into null
 * plus an optional message.
 */
#include "engine/core/SharedModule.h"

#include <dlfcn.h>

namespace ss {

void* LoadModuleSymbol(const std::filesystem::path& file, const char* symbol, std::string* error) {
  auto fail = [&](const std::string& why) -> void* {
    if (error) *error = "the module " + file.string() + " cannot be used (" + why + ")";
    return nullptr;
  };
  // RTLD_NOW resolves every function reference here, so a missing dependency fails now and not in
  // a later call.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return fail(dlerror());
  // Discards any older error, so the text read below belongs to this lookup.
  dlerror();
  void* entry = dlsym(module, symbol);
  if (!entry) {
    // The reason is copied first: closing the module frees dlerror's text.
    const char* text = dlerror();
    const std::string why = text ? text : std::string("no ") + symbol;
    dlclose(module);
    return fail(why);
  }
  return entry;
}

}  // namespace ss
