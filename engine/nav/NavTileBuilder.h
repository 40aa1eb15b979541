#pragma once
// Recast's half of a navigation mesh build: boxes in, packed Detour tiles out, several tiles at once.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace ss {

/// Frees packed Detour tile data with Detour's allocator.
struct NavTileBytesDeleter {
  /// Frees `p` (null is fine).
  void operator()(unsigned char* p) const;
};

/// One packed Detour tile; `bytes` is null when the tile holds no walkable polygon.
struct NavTile {
  std::unique_ptr<unsigned char, NavTileBytesDeleter> bytes;  ///< Detour tile data, owned.
  int size = 0;                                               ///< Bytes in `bytes`.
  int polyCount = 0;                                          ///< Polygons in the tile.
};

/// Every tile of a level build, row by row (x fastest), and the grid they sit on.
struct NavTileSet {
  std::vector<NavTile> tiles;  ///< columns * rows entries.
  int columns = 1;             ///< Tiles along x.
  int rows = 1;                ///< Tiles along z.
  Vec3 origin{0.f};            ///< World-space minimum corner of the grid, units.
  float tileWidth = 0.f;       ///< Side of a tile along x, units.
  float tileDepth = 0.f;       ///< Side of a tile along z, units.
  Vec3 bmax{0.f};              ///< World-space maximum corner of the grid, units.
};

/// Threads a build of `tiles` tiles runs on, the caller's included: `setting`, or when it is 0 the cores
/// this process may use (its affinity); at least 1 and never more than the tiles; in the page always 1.
int NavBuildThreadCount(int setting, int tiles);

/// Rasterises the boxes and builds every tile of the level (settings.tileSize), on up to
/// settings.buildThreads threads; the tiles are the same for any thread count. Returns the tiles, or a
/// message saying what to change. Calls no logger: safe to run off the main thread.
std::variant<NavTileSet, std::string> BuildNavTiles(const std::vector<NavBox>& walkable,
                                                    const std::vector<NavBox>& obstacles,
                                                    const NavBuildSettings& settings);

}  // namespace ss
