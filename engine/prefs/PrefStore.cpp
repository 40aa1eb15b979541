#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace ss {

namespace {

// The synchronous setting belongs to the connection, so it is applied at each open. IF NOT EXISTS
// accepts an existing table whatever its columns are; Prepare is the step that fails when the
// needed ones are missing.
constexpr const char* kSchema =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;";

// Resets a cached statement when the call that used it ends, so the next call starts clean.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // A SELECT left after its one row would stay active and hold its read transaction open, and the
  // bound copies of key and text would stay in memory.
  ~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs statements whose rows are not needed; the one-row answer of a pragma is ignored.
bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// quick_check reads every page, so a damaged file is caught at open and not on some later write. Empty
// when the file passes; otherwise the check's own first finding, or why it could not run, with `code` set
// to SQLite's result (SQLITE_CORRUPT for a finding).
std::optional<std::string> QuickCheckFailure(sqlite3* db, int* code) {
  sqlite3_stmt* raw = nullptr;
  // The mask reduces an extended result code to its primary one, which Open compares: 517
  // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5 (SQLITE_BUSY).
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) {
    *code = sqlite3_errcode(db) & 0xff;
    return sqlite3_errmsg(db);
  }
  std::optional<std::string> failure;
  if (sqlite3_step(raw) != SQLITE_ROW) {
    *code = sqlite3_errcode(db) & 0xff;
    failure = sqlite3_errmsg(db);
  } else {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (!text || std::string(text) != "ok") {
      *code = SQLITE_CORRUPT;
      failure = text ? text : "the check returned nothing";
    }
  }
  // The row's text and the error message belong to SQLite, so `failure` must hold its own copy
  // before the statement is finalized.
  sqlite3_finalize(raw);
  return failure;
}

// Local time in a form fit for a file name, such as 20240131-090507.
std::string Timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the database and its WAL side files to `<name>.corrupt-<timestamp>[-n]`; false when the main file
// exists but could not be moved.
bool MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and is moved. With nothing there, true lets Open go on to create the file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
  std::string suffix = ".corrupt-" + Timestamp();
  // Two moves within one second would share a name, so the second gets "-2", the third "-3";
  // rename would otherwise replace the earlier copy.
  for (int n = 2; std::filesystem::exists(file.string() + suffix, ec); ++n) {
    suffix = ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  }
  std::filesystem::path target = file.string() + suffix;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error("cannot move unusable preference file " + file.string() + " aside (" + ec.message() +
               "); check the folder's permissions");
    return false;
  }
  // SQLite finds the log by the database's name plus "-wal". Moving it under the new name keeps it
  // with its database and keeps the fresh file from meeting an old log.
  for (const char* side : {"-wal", "-shm"}) {
    std::filesystem::path sideFile = file.string() + side;
    if (std::filesystem::exists(sideFile, ec)) std::filesystem::rename(sideFile, target.string() + side, ec);
  }
  Log::Warn("preference file " + file.string() + " was unusable; moved it to " + target.string() +
            " and started a fresh one");
  return true;
}

// Only these mean the file itself is bad; a full disk or a failing device reports I/O errors instead,
// and a healthy store must not be moved aside for those. SQLITE_ERROR is a layout this code did not make.
bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR; }

}  // namespace

PrefStore::Transaction::Transaction(PrefStore& store) : store_(store) { ++store_.openTransactions_; }

PrefStore::Transaction::~Transaction() {
  if (--store_.openTransactions_ == 0) store_.SaveUnsaved();
}

void PrefStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void PrefStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PrefStore::PrefStore(std::unique_ptr<sqlite3, DbCloser> db, std::string where, bool persistent)
    : db_(std::move(db)), where_(std::move(where)), persistent_(persistent) {}

// Statements must be finalized before the connection closes.
PrefStore::~PrefStore() {
  selectStmt_.reset();
  upsertStmt_.reset();
  deleteStmt_.reset();
  allStmt_.reset();
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  int error = SQLITE_OK;
  if (auto store = TryOpen(file.string(), file.string(), true, &error)) return store;
  if (error == SQLITE_BUSY || error == SQLITE_LOCKED) {
    Log::Error("preference file " + file.string() +
               " is locked by another program; keeping preferences in memory for this run (close the other "
               "program to save them)");
    return OpenInMemory();
  }
  if (IsDamage(error)) {
    if (MoveAside(file))
      if (auto store = TryOpen(file.string(), file.string(), true, &error)) return store;
  } else if (std::filesystem::exists(file, ec)) {
    // Shared connections keep their index in a side file, which a full disk cannot give room to; a
    // connection that holds the file alone keeps it in memory and reads the file where it lies.
    Log::Warn("keeping preference file " + file.string() + " in place; this run holds it alone");
    if (auto store = TryOpen(file.string(), file.string(), true, &error, true)) return store;
  }
  Log::Error("cannot create preference file " + file.string() +
             "; keeping preferences in memory for this run (check that the data folder is writable and "
             "has free space)");
  return OpenInMemory();
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  int error = SQLITE_OK;
  auto store = TryOpen(":memory:", "memory", false, &error);
  assert(store && "SQLite cannot open an in-memory database");
  return store;
}

std::unique_ptr<PrefStore> PrefStore::TryOpen(const std::string& uri, std::string where, bool persistent,
                                              int* error, bool exclusive) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (!db) {
    *error = SQLITE_NOMEM;
    Log::Error("SQLite is out of memory opening " + where);
    return nullptr;
  }
  sqlite3* handle = db.get();
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 1000);
    if (exclusive) Exec(handle, "PRAGMA locking_mode=EXCLUSIVE");
    // WAL goes last: switching rewrites the header, and a file that is moved aside should keep its bytes.
    if (const auto failure = QuickCheckFailure(handle, error)) {
      Log::Warn("preference database " + where +
                (*error == SQLITE_CORRUPT ? " failed its integrity check: " : " cannot be checked: ") +
                *failure);
      return nullptr;
    }
    if (Exec(handle, kSchema)) {
      std::unique_ptr<PrefStore> store(new PrefStore(std::move(db), where, persistent));
      if (store->Prepare() && Exec(handle, "PRAGMA journal_mode=WAL")) return store;
      *error = SQLITE_ERROR;
      Log::Warn("preference database " + where + " has an unexpected layout: " + sqlite3_errmsg(handle));
      return nullptr;
    }
  }
  *error = sqlite3_errcode(handle) & 0xff;
  Log::Warn("cannot open preference database " + where + ": " + sqlite3_errmsg(handle));
  return nullptr;
}

bool PrefStore::Prepare() {
  auto prepare = [this](const char* sql, StmtPtr& out) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long and reused many
    // times.
    bool ok = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
    out.reset(raw);
    return ok;
  };
  return prepare("SELECT type, value FROM prefs WHERE key = ?1", selectStmt_) &&
         prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", upsertStmt_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", deleteStmt_) &&
         prepare("SELECT key, type, value FROM prefs ORDER BY key", allStmt_);
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto value = Read(key);
  if (!value) return defaultValue;
  if (const int* number = std::get_if<int>(&*value)) return *number;
  WarnMismatch(key);
  return defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) { Change(key, Value(value)); }

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto value = Read(key);
  if (!value) return defaultValue;
  // Read returned a copy of its own, so the text can be moved out without touching the map or the
  // table.
  if (std::string* text = std::get_if<std::string>(&*value)) return std::move(*text);
  WarnMismatch(key);
  return defaultValue;
}

void PrefStore::SetString(const std::string& key, const std::string& value) { Change(key, Value(value)); }

bool PrefStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

void PrefStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

void PrefStore::LimitPages(long long pages) {
  const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 4294967294LL);
  Exec(db_.get(), sql.c_str());
}

std::vector<PrefEntry> PrefStore::All() const {
  std::vector<PrefEntry> entries;
  StmtUse use(allStmt_.get());
  while (sqlite3_step(allStmt_.get()) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(allStmt_.get(), 0));
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(allStmt_.get(), 0)));
    // The map overrides the table. With a, b and c on disk, b deleted and d set but both unsaved,
    // the loop gives a and c, and the merge below adds d.
    if (unsaved_.count(key)) continue;
    // Columns 1 and 2 of this row are (type, value), as RowValue expects after the key.
    if (auto value = RowValue(allStmt_.get(), key)) entries.push_back({std::move(key), std::move(*value)});
  }
  if (unsaved_.empty()) return entries;
  for (const auto& [key, value] : unsaved_)
    if (value) entries.push_back({key, *value});
  // Needed only after a merge, since the statement already sorts by key; std::string compares
  // bytes just as SQLite's default collation does.
  std::sort(entries.begin(), entries.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

std::optional<std::variant<int, std::string>> PrefStore::Read(const std::string& key) const {
  // An unsaved deletion is returned as nullopt, so the key reads as missing although its row is
  // still on disk.
  if (auto kept = unsaved_.find(key); kept != unsaved_.end()) return kept->second;
  StmtUse use(selectStmt_.get());
  BindKey(selectStmt_.get(), key);
  if (sqlite3_step(selectStmt_.get()) != SQLITE_ROW) return std::nullopt;
  return RowValue(selectStmt_.get(), key);
}

// Reads the (type, value) pair in the statement's last two columns; a row this code did not write
// (unknown type, int out of range) is reported and skipped.
std::optional<std::variant<int, std::string>> PrefStore::RowValue(sqlite3_stmt* stmt,
                                                                  const std::string& key) const {
  // Counting from the end serves both queries: two columns put the type at 0, three put it at 1
  // behind the key.
  int typeColumn = sqlite3_column_count(stmt) - 2;
  int valueColumn = typeColumn + 1;
  auto type = static_cast<ValueType>(sqlite3_column_int(stmt, typeColumn));
  if (type == ValueType::Text) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, valueColumn)));
  }
  // Read as 64 bits so that the range can be tested: 3000000000 is rejected instead of being cut
  // down to some other int.
  sqlite3_int64 number = sqlite3_column_int64(stmt, valueColumn);
  if (type == ValueType::Int && number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
  Log::Warn("preference '" + key + "' in " + where_ + " holds a value this game did not write; ignoring it");
  return std::nullopt;
}

void PrefStore::Change(const std::string& key, std::optional<Value> value) {
  // A newer change to the same key replaces the waiting one, so a later retry cannot write an
  // outdated value.
  unsaved_[key] = std::move(value);
  SaveUnsaved();
}

// No transaction is opened here, so each statement commits by itself and SQLITE_DONE means the
// change is committed. Deleting a missing key also ends in SQLITE_DONE.
bool PrefStore::Store(const std::string& key, const std::optional<Value>& value) {
  sqlite3_stmt* stmt = value ? upsertStmt_.get() : deleteStmt_.get();
  StmtUse use(stmt);
  BindKey(stmt, key);
  if (value) {
    if (const int* number = std::get_if<int>(&*value)) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Int));
      sqlite3_bind_int(stmt, 3, *number);
    } else {
      const std::string& text = std::get<std::string>(*value);
      sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Text));
      sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  return sqlite3_step(stmt) == SQLITE_DONE;
}

// Every write retries what earlier writes could not save, all in one transaction: the file only ever
// holds a state the game has been in, never a part of the values written together.
void PrefStore::SaveUnsaved() {
  if (unsaved_.empty() || openTransactions_ > 0) return;
  if (const auto failure = StoreUnsaved()) {
    if (!savingFails_) {
      savingFails_ = true;
      const std::string more =
          unsaved_.size() > 1 ? " and " + std::to_string(unsaved_.size() - 1) + " more" : std::string();
      Log::Error("cannot save preference '" + unsaved_.begin()->first + "'" + more + " to " + where_ + ": " +
                 *failure +
                 "; the game goes on with the values in memory and retries them at every later save (check "
                 "free disk space and the data folder's permissions)");
    }
    return;
  }
  unsaved_.clear();
  if (savingFails_) {
    savingFails_ = false;
    Log::Warn("preferences are saved to " + where_ + " again; the values kept in memory are on disk now");
  }
}

// Empty when every unsaved value is committed; otherwise SQLite's reason, with nothing written.
std::optional<std::string> PrefStore::StoreUnsaved() {
  sqlite3* db = db_.get();
  bool ok = Exec(db, "BEGIN");
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Store(it->first, it->second);
  if (ok && Exec(db, "COMMIT")) return std::nullopt;
  std::string failure = sqlite3_errmsg(db);
  // A full disk may already have ended the transaction.
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return failure;
}

void PrefStore::WarnMismatch(const std::string& key) const {
  // insert reports true only for a new key, which limits the warning to one per key for the
  // store's life, even if the value is saved again later.
  if (mismatchWarned_.insert(key).second) {
    Log::Warn("preference '" + key +
              "' holds a value of the other type; using the default (delete the key or "
              "save it with the matching type)");
  }
}

}  // namespace ss
