#pragma once
// Key-value preference store kept in one SQLite table; every value is an int or a text.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ss {

/// One saved preference: its key and its value, an int or a text.
struct PrefEntry {
  std::string key;
  std::variant<int, std::string> value;
};

/// Persistent preferences; each write is committed before the call returns, or with the others of its
/// transaction. A write that fails (a full disk) keeps the value in memory, where reads find it, and is
/// retried at every later write; the log says once when saving stops and once when it works again. Not
/// thread-safe: use from one thread.
class PrefStore {
 public:
  /// While one lives, writes are kept in memory, where reads find them; when the last one ends they reach
  /// the file together, so after a crash or kill the file holds all of them or none.
  class Transaction {
   public:
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    friend class PrefStore;
    explicit Transaction(PrefStore& store);
    PrefStore& store_;
  };

  /// Opens or creates the database at `file`; an unusable file is moved aside and replaced, and if that fails
  /// too the store lives in memory. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
  /// A store that lives only in memory, for tests and as the last fallback. Never returns null.
  static std::unique_ptr<PrefStore> OpenInMemory();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// The int saved under `key`; `defaultValue` when missing or saved as a text (warned once per key).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Saves an int under `key`, replacing any value of either type.
  void SetInt(const std::string& key, int value);
  /// The text saved under `key`; `defaultValue` when missing or saved as an int (warned once per key).
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Saves a text under `key`, replacing any value of either type.
  void SetString(const std::string& key, const std::string& value);
  /// True when `key` holds a value of either type.
  bool HasKey(const std::string& key) const;
  /// Removes `key`; nothing happens when it is missing.
  void DeleteKey(const std::string& key);
  /// Starts a transaction that lasts as long as the returned guard; transactions nest [limit: the store
  /// outlives the guard].
  [[nodiscard]] Transaction BeginTransaction() { return Transaction(*this); }
  /// Every saved preference, sorted by key (byte order).
  std::vector<PrefEntry> All() const;
  /// True when the store is backed by a file, false when it lives in memory.
  bool IsPersistent() const { return persistent_; }
  /// Number of values (and deletions) kept only in memory because their save failed.
  size_t UnsavedCount() const { return unsaved_.size(); }
  /// Caps the database at `pages` pages (at least its current size; 0 lifts the cap), so that writes that
  /// would grow it fail as on a full disk. For tests and devices short of storage.
  void LimitPages(long long pages);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  enum class ValueType : int { Int = 0, Text = 1 };

  PrefStore(std::unique_ptr<sqlite3, DbCloser> db, std::string where, bool persistent);
  static std::unique_ptr<PrefStore> TryOpen(const std::string& uri, std::string where, bool persistent,
                                            int* error, bool exclusive = false);
  bool Prepare();
  std::optional<std::variant<int, std::string>> Read(const std::string& key) const;
  std::optional<std::variant<int, std::string>> RowValue(sqlite3_stmt* stmt, const std::string& key) const;
  using Value = std::variant<int, std::string>;
  void Change(const std::string& key, std::optional<Value> value);
  bool Store(const std::string& key, const std::optional<Value>& value);
  void SaveUnsaved();
  std::optional<std::string> StoreUnsaved();
  void WarnMismatch(const std::string& key) const;

  std::unique_ptr<sqlite3, DbCloser> db_;
  std::string where_;
  bool persistent_;
  bool savingFails_ = false;
  int openTransactions_ = 0;
  std::map<std::string, std::optional<Value>> unsaved_;  // not in the file yet; nullopt = deleted
  mutable std::unordered_set<std::string> mismatchWarned_;
  StmtPtr selectStmt_;
  StmtPtr upsertStmt_;
  StmtPtr deleteStmt_;
  StmtPtr allStmt_;
};

}  // namespace ss

// Durability: the database runs with journal_mode=WAL and synchronous=NORMAL. A write that has returned is in
// the write-ahead log handed to the kernel, so it survives the process being killed (SIGKILL, crash); only a
// power cut may drop the last few writes, and even then the file stays consistent. FULL would add an fsync
// per write, too slow for values saved during play.
//
// Each value row stores its type next to it, so an int is never silently read as a text or the other way
// round.
