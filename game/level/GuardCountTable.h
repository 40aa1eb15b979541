#pragma once
#include <utility>

namespace ss {

/// The guard counts of a level: the level has first + second guards. Where a band offers two values,
/// one of them is drawn with the shared random generator.
class GuardCountTable {
 public:
  /// The (first, second) counts for level `n` [limit: >= 1; lower values read as level 1].
  static std::pair<int, int> Draw(int n);
};

}  // namespace ss
