#include "platform/storage/PreferenceStore.h"

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>

#include <cctype>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "platform/core/Log.h"
#include "platform/storage/detail/SqliteConnection.h"

namespace rs {

using detail::SqliteConnection;
using detail::SqliteFault;
using detail::SqliteStatement;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
/// How long opening (and the last commit at quit) waits for another instance holding the file,
/// such as a second copy of the app starting at the same moment. Opening runs before the first
/// frame.
constexpr int kOpenBusyTimeoutMs = 1000;
/// How long a frame's commit waits for another instance's transaction before it keeps its
/// changes for a later frame: short enough never to stall the frame.
constexpr int kFrameBusyTimeoutMs = 2;
/// The pause between attempts while another instance holds the file, when there is time for one.
constexpr auto kBusyPause = std::chrono::milliseconds(10);

/// Another connection holds the file.
bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// Only these say the bytes themselves are bad; every other failure may pass.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// The fault SQLite reports for the connection's last call.
SqliteFault FaultOf(const SqliteConnection& db) {
  const int code = db.OpenCode() != SQLITE_OK ? db.OpenCode() : db.ErrorCode();
  return {code, db.Error(), IsDamage(code)};
}

/// Why the file cannot serve as a preference store, or nothing when it can.
std::optional<SqliteFault> CheckIntegrity(SqliteConnection& db) {
  SqliteStatement check(db.Get(), "PRAGMA integrity_check");
  if (!check.Get()) return FaultOf(db);
  std::string problems;
  int rc;
  while ((rc = check.Step()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
    const std::string line = text ? text : "";
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (rc != SQLITE_DONE) return FaultOf(db);
  if (!problems.empty())
    return SqliteFault{SQLITE_CORRUPT, "integrity check failed: " + problems, true};
  return std::nullopt;
}

/// Sets the journal and creates the table; why that failed, or nothing. Writes nothing to a
/// file that already has both.
std::optional<SqliteFault> PrepareSchema(SqliteConnection& db) {
  if (sqlite3_db_readonly(db.Get(), "main") == 1)
    return SqliteFault{SQLITE_READONLY, "the file is read-only", false};
  SqliteStatement journal(db.Get(), "PRAGMA journal_mode = WAL");
  if (!journal.Get() || journal.Step() != SQLITE_ROW) return FaultOf(db);
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
  if (!mode || std::string_view(mode) != "wal")
    return SqliteFault{
        SQLITE_CANTOPEN,
        std::string("the file refuses the WAL journal (mode ") + (mode ? mode : "none") + ")",
        false};
  journal = {};
  // In WAL mode NORMAL keeps every commit across a crash of the process; only a power loss may
  // take back the last commits.
  if (db.Execute("PRAGMA synchronous = NORMAL") != SQLITE_OK) return FaultOf(db);
  if (db.Execute(kCreateSchema) != SQLITE_OK) return FaultOf(db);
  SqliteStatement version(db.Get(), "PRAGMA user_version");
  if (!version.Get() || version.Step() != SQLITE_ROW) return FaultOf(db);
  if (sqlite3_column_int(version.Get(), 0) == 0) {
    version = {};
    const std::string set =
        "PRAGMA user_version = " + std::to_string(PreferenceStore::kSchemaVersion);
    if (db.Execute(set.c_str()) != SQLITE_OK) return FaultOf(db);
  }
  if (!db.PrepareWrites()) return FaultOf(db);
  return std::nullopt;
}

/// True when the file has a preference table (of whatever shape); nothing when SQLite cannot
/// tell.
std::optional<bool> HasPrefsTable(SqliteConnection& db) {
  SqliteStatement find(db.Get(),
                       "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  if (!find.Get()) return std::nullopt;
  const int rc = find.Step();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::nullopt;
}

/// The device and inode of the file at `path`, to tell whether another instance replaced it.
std::optional<std::pair<uint64_t, uint64_t>> FileId(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair<uint64_t, uint64_t>(info.st_dev, info.st_ino);
}

/// A `file:` URI that opens `path` as a file nobody changes: no locks, no shared memory, so a
/// file in a read-only folder reads.
std::string ImmutableUri(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

/// The time stamp of a moved-aside file: UTC, so names sort and never repeat across a clock
/// change.
std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// Renames the file and its journal files to a free name with the time stamp; returns the new
/// name. Throws StorageError when the file cannot be renamed.
fs::path MoveAside(const fs::path& path) {
  const std::string base = path.string() + ".damaged-" + TimeStamp();
  fs::path target = base;
  for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n)
    target = base + "-" + std::to_string(n);
  std::error_code error;
  fs::rename(path, target, error);
  if (error)
    throw StorageError(path.string() +
                       ": cannot move the damaged preference file aside: " + error.message());
  // The journal belongs to the damaged file; a fresh store must not replay it.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path journal = path.string() + suffix;
    if (fs::exists(journal, error)) fs::rename(journal, target.string() + suffix, error);
  }
  return target;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const fs::path& path) : path_(path) {
  if (auto fault = Patiently(&PreferenceStore::AttachOrReplace, kOpenBusyTimeoutMs))
    ReportFault(fault->message);
}

PreferenceStore::~PreferenceStore() {
  if (path_.empty() || pending_.empty() || CommitWithin(kOpenBusyTimeoutMs)) return;
  Log::Error("Preferences: " + std::to_string(pending_.size()) +
             " changes could not be written to " + path_.string() + " and are lost");
}

std::optional<SqliteFault> PreferenceStore::Patiently(Attempt attempt, int busyTimeoutMs) {
  // SQLite gives up at once, without waiting, where waiting could deadlock (two instances
  // turning a new file to WAL together): such an attempt is made again until the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
  while (true) {
    std::optional<SqliteFault> fault = (this->*attempt)(busyTimeoutMs);
    if (!fault || !IsBusy(fault->code)) return fault;
    if (std::chrono::steady_clock::now() + kBusyPause >= deadline) return fault;
    std::this_thread::sleep_for(kBusyPause);
  }
}

std::optional<SqliteFault> PreferenceStore::AttachOrReplace(int busyTimeoutMs) {
  std::optional<SqliteFault> fault = Attach(busyTimeoutMs);
  if (fault && fault->damaged) return ReplaceDamaged(*fault, busyTimeoutMs);
  return fault;
}

std::optional<SqliteFault> PreferenceStore::Attach(int busyTimeoutMs) {
  db_.reset();
  examined_ = FileId(path_);
  if (examined_ && access(path_.c_str(), W_OK) != 0) {
    // An ordinary open of a read-only file leaves read-only journal files beside it, which
    // would keep it unwritable once it is writable again.
    ReadSnapshot();
    return SqliteFault{SQLITE_READONLY, "the file is read-only", false};
  }
  auto db = std::make_unique<SqliteConnection>(path_.string(), kReadWrite);
  if (db->OpenCode() != SQLITE_OK) return FaultOf(*db);
  sqlite3_busy_timeout(db->Get(), busyTimeoutMs);
  std::optional<SqliteFault> fault = CheckIntegrity(*db);
  if (!fault) fault = Load(*db);
  if (!fault) fault = PrepareSchema(*db);
  if (fault) {
    // A file that cannot be written (a read-only folder, a full disk) may still be read. One
    // that another process holds is not: it may be in the middle of a write.
    if (!fault->damaged && !IsBusy(fault->code)) {
      db.reset();
      ReadSnapshot();
    }
    return fault;
  }
  db_ = std::move(db);
  return std::nullopt;
}

std::optional<SqliteFault> PreferenceStore::ReplaceDamaged(const SqliteFault& fault,
                                                           int busyTimeoutMs) {
  db_.reset();
  // Another instance that found the same damage may have replaced the file already: the file
  // is moved only while it is still the one that was examined.
  if (FileId(path_) == examined_) {
    movedAside_ = MoveAside(path_);
    Log::Error("Preferences: " + path_.string() + " is damaged (" + fault.message + "); moved to " +
               movedAside_.string() + ", starting with fresh preferences");
  }
  // Whatever this run holds goes to the fresh file, so nothing it read or set is lost.
  MarkAllPending();
  std::optional<SqliteFault> fresh = Attach(busyTimeoutMs);
  if (fresh && fresh->damaged) {
    fresh->message = "a fresh file is damaged too (" + fresh->message + ")";
    fresh->damaged = false;
  }
  return fresh;
}

std::optional<SqliteFault> PreferenceStore::Load(SqliteConnection& db) {
  const std::optional<bool> hasTable = HasPrefsTable(db);
  if (!hasTable) return FaultOf(db);
  if (!*hasTable) return std::nullopt;  // a new file: the schema follows
  SqliteStatement select(db.Get(), "SELECT key, value FROM prefs");
  if (!select.Get()) {
    SqliteFault fault = FaultOf(db);
    // A table of another shape ("no such column") never serves: the file is not ours.
    if ((fault.code & 0xff) == SQLITE_ERROR) fault.damaged = true;
    return fault;
  }
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!key) continue;
    std::string name(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    auto it = values_.find(name);
    // A key changed in this run keeps its new value: it is written at the next commit.
    if (it != values_.end() && it->second.pending) continue;
    Value value = Foreign{};
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number >= INT_MIN && number <= INT_MAX) value = static_cast<int>(number);
        break;
      }
      case SQLITE_FLOAT:
        value = static_cast<float>(sqlite3_column_double(row, 1));
        break;
      case SQLITE_TEXT:
        value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                            static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        break;
      default:
        break;
    }
    values_.insert_or_assign(std::move(name), Entry{std::move(value), false});
  }
  if (rc != SQLITE_DONE) return FaultOf(db);
  return std::nullopt;
}

void PreferenceStore::ReadSnapshot() {
  std::error_code error;
  if (!fs::is_regular_file(path_, error)) return;
  // An immutable open takes no locks and makes no journal files, so it reads a file in a
  // read-only folder; only a journal that holds committed changes needs an ordinary open.
  const fs::path wal = path_.string() + "-wal";
  const bool journalled = fs::exists(wal, error) && fs::file_size(wal, error) != 0;
  SqliteConnection reader(journalled ? path_.string() : ImmutableUri(path_),
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (reader.OpenCode() != SQLITE_OK) return;
  sqlite3_busy_timeout(reader.Get(), kFrameBusyTimeoutMs);
  if (!CheckIntegrity(reader)) Load(reader);
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  const int* number = value ? std::get_if<int>(value) : nullptr;
  return number ? *number : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  const float* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* value = Find(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  const Value* value = Find(key);
  return value && !std::holds_alternative<Deleted>(*value);
}

PreferenceStore::Entry& PreferenceStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  MarkPending(*it);
  return it->second;
}

void PreferenceStore::MarkPending(Map::value_type& slot) {
  if (slot.second.pending) return;
  slot.second.pending = true;
  pending_.push_back(&slot);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Slot(key).value = value; }

void PreferenceStore::SetFloat(std::string_view key, float value) { Slot(key).value = value; }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Entry& entry = Slot(key);
  if (auto* text = std::get_if<std::string>(&entry.value))
    text->assign(value);  // reuses the string's buffer
  else
    entry.value = std::string(value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end() || std::holds_alternative<Deleted>(it->second.value)) return;
  it->second.value = Deleted{};
  MarkPending(*it);
}

void PreferenceStore::DropDeleted() {
  for (auto* slot : pending_) slot->second.pending = false;
  for (auto* slot : pending_)
    if (std::holds_alternative<Deleted>(slot->second.value)) values_.erase(slot->first);
  pending_.clear();
}

void PreferenceStore::MarkAllPending() {
  for (auto& slot : values_)
    if (!std::holds_alternative<Foreign>(slot.second.value)) MarkPending(slot);
}

void PreferenceStore::DiscardPending() { DropDeleted(); }

bool PreferenceStore::Commit() { return CommitWithin(kFrameBusyTimeoutMs); }

bool PreferenceStore::CommitAtFrameEnd() {
  if (failing_ && ++framesSinceTry_ < kRetryFrames) return false;
  framesSinceTry_ = 0;
  return Commit();
}

bool PreferenceStore::CommitWithin(int busyTimeoutMs) {
  if (path_.empty()) {
    DropDeleted();
    return true;
  }
  if (pending_.empty() && !failing_) return true;
  const bool writing = !pending_.empty();
  if (auto fault = Patiently(&PreferenceStore::TryCommit, busyTimeoutMs)) {
    ReportFault(fault->message);
    return false;
  }
  if (writing) ++writes_;
  ReportRecovery();
  return true;
}

std::optional<SqliteFault> PreferenceStore::TryCommit(int busyTimeoutMs) {
  if (!db_) {
    try {
      if (auto fault = AttachOrReplace(busyTimeoutMs)) return fault;
    } catch (const StorageError& e) {
      return SqliteFault{SQLITE_CANTOPEN, e.what(), false};
    }
  }
  if (pending_.empty()) return std::nullopt;
  return WritePending(busyTimeoutMs);
}

std::optional<SqliteFault> PreferenceStore::WritePending(int busyTimeoutMs) {
  sqlite3_busy_timeout(db_->Get(), busyTimeoutMs);
  auto fail = [&](std::string_view step) {
    SqliteFault fault = FaultOf(*db_);
    fault.message = std::string(step) + ": " + fault.message;
    db_->rollback.Step();
    db_->rollback.Reset();
    // Waiting for another writer or for space keeps the connection; anything else (a file
    // made read-only, moved or damaged under the store) opens the file afresh next time.
    const int primary = fault.code & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_FULL) db_.reset();
    return fault;
  };
  const int began = db_->begin.Step();
  db_->begin.Reset();
  if (began != SQLITE_DONE) return fail("begin writing");
  for (const auto* slot : pending_) {
    const std::string& key = slot->first;
    const Value& value = slot->second.value;
    SqliteStatement& statement = std::holds_alternative<Deleted>(value) ? db_->remove : db_->upsert;
    sqlite3_stmt* s = statement.Get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(s, 2, *number);
    if (const float* number = std::get_if<float>(&value)) sqlite3_bind_double(s, 2, *number);
    if (const std::string* text = std::get_if<std::string>(&value))
      sqlite3_bind_text(s, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    // A foreign value is never pending: only sets and deletes mark a key.
    const int done = statement.Step();
    statement.Reset();
    if (done != SQLITE_DONE) return fail("write");
  }
  const int committed = db_->commit.Step();
  db_->commit.Reset();
  if (committed != SQLITE_DONE) return fail("commit");
  DropDeleted();
  return std::nullopt;
}

void PreferenceStore::ReportFault(const std::string& message) {
  if (failing_) return;
  failing_ = true;
  framesSinceTry_ = 0;
  Log::Error("Preferences: cannot use " + path_.string() + " (" + message +
             "); the file is kept, the values it could read are served and changes are held in "
             "memory until it can be written again");
}

void PreferenceStore::ReportRecovery() {
  if (!failing_) return;
  failing_ = false;
  Log::Info("Preferences: " + path_.string() + " is written again");
}

}  // namespace rs
