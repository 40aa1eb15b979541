#include "engine/render/detail/CompilerMemory.h"

namespace ss {

// WebGL 2 has no call to release the compiler, and the page's heap never shrinks.
void ReleaseCompilerMemory() {}

}  // namespace ss
