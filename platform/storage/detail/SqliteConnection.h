#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace rs::detail {

/// Why a preference file cannot be used now; `damaged` when its bytes are bad, so it never can.
struct SqliteFault {
  int code = SQLITE_OK;
  std::string message;
  bool damaged = false;
};

/// A prepared statement, finalized with its owner.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  sqlite3_stmt* Get() const { return stmt_; }
  /// Steps once; returns SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  /// Resets the statement and clears its bindings for the next use.
  void Reset();

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

/// One open SQLite file with the statements the preference store runs on every commit.
class SqliteConnection {
 public:
  /// Opens `name` (a path, or a `file:` URI when `flags` hold SQLITE_OPEN_URI) with `flags`;
  /// OpenCode tells whether that worked, and Error why not.
  SqliteConnection(const std::string& name, int flags);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* Get() const { return db_; }
  /// SQLITE_OK when the file is open, else why not (Error gives the message).
  int OpenCode() const { return openCode_; }
  /// The connection's last extended result code.
  int ErrorCode() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM; }
  /// The connection's last error message.
  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
  /// Runs SQL without results; returns the SQLite result code.
  int Execute(const char* sql);
  /// Prepares the statements of a commit; false (with Error set) when the schema lacks them.
  bool PrepareWrites();

  SqliteStatement upsert;
  SqliteStatement remove;
  SqliteStatement begin;
  SqliteStatement commit;
  SqliteStatement rollback;

 private:
  sqlite3* db_ = nullptr;
  int openCode_ = SQLITE_OK;
};

}  // namespace rs::detail
