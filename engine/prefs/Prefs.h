#pragma once
// Static access to the preference store the game is running with.
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace ss {

/// The current preference store behind static calls; main thread only.
class Prefs {
 public:
  /// Makes `store` the current store and takes ownership; null removes it. Returns the store it replaces
  /// (null when none was installed) so a caller can put it back.
  static std::unique_ptr<PrefStore> Install(std::unique_ptr<PrefStore> store);
  /// The current store; when none is installed a fresh in-memory store is installed first.
  static PrefStore& Current();

  /// GetInt on the current store.
  static int GetInt(const std::string& key, int defaultValue = 0) {
    return Current().GetInt(key, defaultValue);
  }
  /// SetInt on the current store.
  static void SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
  /// GetString on the current store.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Current().GetString(key, defaultValue);
  }
  /// SetString on the current store.
  static void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
  /// HasKey on the current store.
  static bool HasKey(const std::string& key) { return Current().HasKey(key); }
  /// DeleteKey on the current store.
  static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
  /// BeginTransaction on the current store.
  [[nodiscard]] static PrefStore::Transaction BeginTransaction() { return Current().BeginTransaction(); }
  /// All on the current store.
  static std::vector<PrefEntry> All() { return Current().All(); }
};

}  // namespace ss

// Ownership: Prefs owns the installed store (Install takes a unique_ptr), so no caller can leave it pointing
// at a destroyed store. The runtime installs the file-backed store at start-up; code that runs without a
// runtime (tests, tools) gets an in-memory store, and Install(nullptr) gives the next caller a fresh empty
// one.
