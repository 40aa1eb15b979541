#pragma once
// Back ends that few runs use (video, HTTP) live in shared modules of their own, opened on first use:
// linked into the program, their libraries were mapped, relocated and initialised at every start.
#include <filesystem>
#include <string>

namespace ss {

/// Opens the shared module `file` and returns the address of its exported `symbol`; null with `*error` set
/// (naming the module and the reason) when either fails. An opened module stays loaded until the program
/// ends, so its code may still run from static destructors.
void* LoadModuleSymbol(const std::filesystem::path& file, const char* symbol, std::string* error);

}  // namespace ss
