#pragma once

namespace ss {

/// Which layout a level is built from: levels 1 .. kShippedLevels ship with the game, and every later
/// level reuses the stored layout of the level kStep below it, so the chain ends at a shipped level.
struct LevelChain {
  /// Levels whose layout ships with the game.
  static constexpr int kShippedLevels = 30;
  /// A level above the shipped ones reuses the layout of the level this far below it.
  static constexpr int kStep = 11;

  /// Whether level `n` has a shipped layout.
  static constexpr bool Shipped(int n) { return n <= kShippedLevels; }
  /// The level whose stored layout level `n` (above the shipped ones) reuses.
  static constexpr int Source(int n) { return n - kStep; }
  /// The shipped level that the chain of level `n` ends at (n itself when shipped).
  static constexpr int ShippedSource(int n) {
    return Shipped(n) ? n : kShippedLevels - kStep + 1 + (n - (kShippedLevels - kStep + 1)) % kStep;
  }
};

}  // namespace ss
