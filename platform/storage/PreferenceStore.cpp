#include "platform/storage/PreferenceStore.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/detail/SqliteConnection.h"

namespace rs {

using detail::SqliteConnection;
using detail::SqliteStatement;

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
/// How long a commit waits for another process holding the file before it gives up (and keeps
/// its changes for the next frame's commit).
constexpr int kBusyTimeoutMs = 100;

/// Why the file cannot serve as a preference store, or nothing when it can.
std::optional<std::string> CheckIntegrity(SqliteConnection& db) {
  SqliteStatement check(db.Get(), "PRAGMA integrity_check");
  if (!check.Get()) return db.Error();
  std::string problems;
  int rc;
  while ((rc = check.Step()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
    const std::string line = text ? text : "";
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (rc != SQLITE_DONE) return db.Error();
  if (!problems.empty()) return "integrity check failed: " + problems;
  return std::nullopt;
}

/// Sets the journal and creates the table; why that failed, or nothing.
std::optional<std::string> PrepareSchema(SqliteConnection& db) {
  SqliteStatement journal(db.Get(), "PRAGMA journal_mode = WAL");
  if (!journal.Get() || journal.Step() != SQLITE_ROW) return db.Error();
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
  if (!mode || std::string_view(mode) != "wal")
    return std::string("the file refuses the WAL journal (mode ") + (mode ? mode : "none") + ")";
  journal = {};
  // In WAL mode NORMAL keeps every commit across a crash of the process; only a power loss may
  // take back the last commits.
  if (db.Execute("PRAGMA synchronous = NORMAL") != SQLITE_OK) return db.Error();
  if (db.Execute(kCreateSchema) != SQLITE_OK) return db.Error();
  SqliteStatement version(db.Get(), "PRAGMA user_version");
  if (!version.Get() || version.Step() != SQLITE_ROW) return db.Error();
  if (sqlite3_column_int(version.Get(), 0) == 0) {
    version = {};
    const std::string set =
        "PRAGMA user_version = " + std::to_string(PreferenceStore::kSchemaVersion);
    if (db.Execute(set.c_str()) != SQLITE_OK) return db.Error();
  }
  if (!db.PrepareWrites()) return db.Error();
  return std::nullopt;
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

/// Renames the file and its journal files to a free name with the time stamp; returns the name.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  const std::string base = path.string() + ".damaged-" + TimeStamp();
  std::filesystem::path target = base;
  for (int n = 2;
       std::filesystem::exists(target) || std::filesystem::exists(target.string() + "-wal"); ++n)
    target = base + "-" + std::to_string(n);
  std::error_code error;
  std::filesystem::rename(path, target, error);
  if (error)
    throw StorageError(path.string() +
                       ": cannot move the damaged preference file aside: " + error.message());
  // The journal belongs to the damaged file; a fresh store must not replay it.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path journal = path.string() + suffix;
    if (std::filesystem::exists(journal, error))
      std::filesystem::rename(journal, target.string() + suffix, error);
  }
  return target;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& path) : path_(path) {
  db_ = std::make_unique<SqliteConnection>(path);
  std::optional<std::string> problem = CheckIntegrity(*db_);
  if (!problem) problem = PrepareSchema(*db_);
  if (!problem) {
    try {
      Load();
    } catch (const StorageError& e) {
      problem = e.what();
    }
  }
  if (!problem) return;
  db_.reset();
  values_.clear();
  movedAside_ = MoveAside(path);
  Log::Error("Preferences: " + path.string() + " is damaged (" + *problem + "); moved to " +
             movedAside_.string() + ", starting with empty preferences");
  db_ = std::make_unique<SqliteConnection>(path);
  if (auto fresh = PrepareSchema(*db_))
    throw StorageError(path.string() + ": cannot create the preference file: " + *fresh);
}

PreferenceStore::~PreferenceStore() {
  if (db_) Commit();
}

void PreferenceStore::Load() {
  SqliteStatement select(db_->Get(), "SELECT key, value FROM prefs");
  if (!select.Get()) throw StorageError(db_->Error());
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!key) continue;
    std::string name(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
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
  if (rc != SQLITE_DONE) throw StorageError(db_->Error());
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

void PreferenceStore::DiscardPending() { DropDeleted(); }

bool PreferenceStore::Commit() {
  if (pending_.empty()) return true;
  if (!db_) {
    DropDeleted();
    return true;
  }
  sqlite3_busy_timeout(db_->Get(), kBusyTimeoutMs);
  auto fail = [&](std::string_view step) {
    const std::string message = db_->Error();
    db_->rollback.Step();
    db_->rollback.Reset();
    if (!failing_)
      Log::Error("Preferences: cannot write " + path_.string() + " (" + std::string(step) + ": " +
                 message + "); the changes are kept and written again at the next frame's end");
    failing_ = true;
    return false;
  };
  const int began = db_->begin.Step();
  db_->begin.Reset();
  if (began != SQLITE_DONE) return fail("begin");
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
  if (failing_) Log::Info("Preferences: " + path_.string() + " is written again");
  failing_ = false;
  DropDeleted();
  return true;
}

}  // namespace rs
