#include "engine/core/SharedModule.h"

#include <dlfcn.h>

namespace ss {

void* LoadModuleSymbol(const std::filesystem::path& file, const char* symbol, std::string* error) {
  auto fail = [&](const std::string& why) -> void* {
    if (error) *error = "the module " + file.string() + " cannot be used (" + why + ")";
    return nullptr;
  };
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return fail(dlerror());
  dlerror();
  void* entry = dlsym(module, symbol);
  if (!entry) {
    const char* why = dlerror();
    dlclose(module);
    return fail(why ? why : std::string("no ") + symbol);
  }
  return entry;
}

}  // namespace ss
