/*
 * Owns an SQLite connection and its prepared statements, so that each is released once and in the
 * right order. PrepareWrites fills the five statements of a commit after a successful open.
 */
#include "platform/storage/detail/SqliteConnection.h"

#include <utility>

namespace rs::detail {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK)
    stmt_ = nullptr;
}

// Finalizing null does nothing, so empty and moved-from statements need no check.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void SqliteStatement::Reset() {
  // A reset alone keeps the bound values, so they are cleared separately.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

SqliteConnection::SqliteConnection(const std::string& name, int flags) {
  // A failed open still hands back a connection (unless memory ran out) that holds the reason.
  openCode_ = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (db_) sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::~SqliteConnection() {
  // Statements first: a connection with live statements does not close.
  upsert = {};
  remove = {};
  begin = {};
  commit = {};
  rollback = {};
  sqlite3_close(db_);
}

int SqliteConnection::Execute(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

bool SqliteConnection::PrepareWrites() {
  // `excluded.value` is the value the insert offered, so an existing key takes ?2 instead of
  // failing.
  upsert = SqliteStatement(db_,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  remove = SqliteStatement(db_, "DELETE FROM prefs WHERE key = ?1");
  // IMMEDIATE takes the write lock at the start, so another writer is met here and not midway
  // through the changes.
  begin = SqliteStatement(db_, "BEGIN IMMEDIATE");
  commit = SqliteStatement(db_, "COMMIT");
  rollback = SqliteStatement(db_, "ROLLBACK");
  return upsert.Get() && remove.Get() && begin.Get() && commit.Get() && rollback.Get();
}

}  // namespace rs::detail
