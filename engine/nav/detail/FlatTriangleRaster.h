#pragma once
// Voxelising of the level's triangles, with a short cut for those that lie flat: floor, crate and wall
// tops, which cover most of a level's cells.
#include <Recast.h>

namespace ss::detail {

/// Adds the spans of `count` triangles (three indices into `verts` each) to `hf` exactly as
/// rcRasterizeTriangles does, in the same order. A triangle whose three vertices share one height has
/// the same span in every cell, so only its outline is clipped. Returns false when a span could not be
/// stored.
bool RasterizeTriangles(rcContext& ctx, const float* verts, const int* tris, const unsigned char* areas,
                        int count, rcHeightfield& hf, int flagMergeThr);

}  // namespace ss::detail
