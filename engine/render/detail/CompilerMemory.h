#pragma once
// What the driver's shader compiler keeps after a compile: on software GL several megabytes of built-in
// function code and freed compiler scratch that the allocator holds on to. The renderer hands it back after
// a frame that compiled programs; a later compile rebuilds what it needs.

namespace ss {

/// Frees the current GL context's shader compiler state and returns the heap's free pages to the system;
/// runs on the context's thread after a frame that compiled shader programs.
void ReleaseCompilerMemory();

}  // namespace ss
