/*
 * Runs a key-value store for ints, floats and strings against real SQLite files in a temporary
 * folder. Changes gather in memory and reach the file on a commit or when the store closes, so a
 * closing brace is often the step that writes. The result is then read through a reopened store or
 * a separate raw connection. Damage cases spoil the file first and expect it to be moved aside.
 * The engine tests drive the store through PlayerPrefs, where an engine step commits.
 */
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

using test::ErrorLog;

/// A second connection to the file, the way the sqlite3 shell reads it.
class RawDb {
 public:
  // sqlite3_open creates a missing database, so the connection may be made before a store has
  // opened the file.
  explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  /// The first column of the first row of `sql` as text; "<none>" when there is no row.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    // Stays in place when the statement does not compile or the step ends in something like
    // SQLITE_BUSY, so a failure cannot pass for an empty result.
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(s, 0);
        // The text belongs to the statement and dies with it, so it is copied into `out` before
        // the finalize.
        out = text ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (rc == SQLITE_DONE) {
        out = "<none>";
      }
    }
    sqlite3_finalize(s);
    return out;
  }
  int Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public testing::Test {
 protected:
  test::TempDir dir;
  fs::path file = dir / "prefs.sqlite3";
};

TEST_F(PreferenceStoreTest, ReopenedStoreHoldsEveryTypeAndForgetsDeletedKeys) {
  // Pasted into SQL text this would end the literal and drop the table; it comes back intact only
  // if keys and values are bound or escaped.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  {
    PreferenceStore store(file);
    store.SetInt("Exp", 80);
    store.SetFloat("Volume", 0.25f);
    store.SetString("Name", "Zoë \"Z\" O'Neil");
    store.SetString(hostile, hostile);
    store.SetInt("Gone", 1);
    // Puts Gone in the file, so the delete below has to remove a stored row and not just cancel a
    // pending set.
    ASSERT_TRUE(store.Commit());
    store.DeleteKey("Gone");
    store.SetInt("Exp", 81);  // the last set of a frame wins
    store.SetInt("Exp", 82);
    // Counted by key: the delete of Gone is one, and the two sets of Exp together are the other.
    EXPECT_EQ(store.PendingCount(), 2u);
  }  // closing commits what is pending
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("Exp"), 82);
  EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(store.GetString("Name"), "Zoë \"Z\" O'Neil");
  EXPECT_EQ(store.GetString(hostile), hostile);
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetInt("Gone", -3), -3);
  EXPECT_EQ(store.GetInt("Missing", 7), 7);
  EXPECT_EQ(store.GetString("Missing", "none"), "none");
  EXPECT_EQ(store.PendingCount(), 0u);
}

TEST_F(PreferenceStoreTest, AValueOfAnotherTypeReadsAsTheDefault) {
  {
    PreferenceStore store(file);
    store.SetInt("Int", 5);
    store.SetFloat("Float", 1.5f);
    store.SetString("Text", "12");
    store.SetString("Int2", "x");
    store.SetInt("Int2", 9);  // a set replaces the type too
  }
  {
    RawDb raw(file);
    // Values the setters do not produce here: a blob, a NULL and an integer above 2147483647, the
    // largest 32-bit int.
    ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('Blob', x'00ff'), ('Null', NULL), "
                       "('Huge', 9000000000)"),
              SQLITE_OK);
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.GetFloat("Int", -1), -1);
  EXPECT_EQ(store.GetString("Int", "d"), "d");
  EXPECT_EQ(store.GetInt("Float", -1), -1);
  EXPECT_EQ(store.GetInt("Text", -1), -1);
  EXPECT_EQ(store.GetInt("Int2"), 9);
  // HasKey reports the row whatever its type, so a true answer does not promise that a getter
  // finds a usable value.
  for (const char* key : {"Blob", "Null", "Huge"}) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    EXPECT_EQ(store.GetString(key, "d"), "d") << key;
  }
}

TEST_F(PreferenceStoreTest, FileIsTypedWalWithItsSchemaVersionAsTheDocsDescribe) {
  {
    PreferenceStore store(file);
    store.SetInt("A", 1);
    store.SetFloat("B", 0.5f);
    store.SetString("C", "c");
  }
  RawDb raw(file);
  // WAL mode is recorded in the database file, so a new connection reports it without setting it.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  // typeof shows the storage class SQLite gave each value, and the sorted subquery feeds the rows
  // in key order.
  EXPECT_EQ(raw.Text("SELECT group_concat(key || ':' || typeof(value) || ':' || value, ' ') "
                     "FROM (SELECT * FROM prefs ORDER BY key)"),
            "A:integer:1 B:real:0.5 C:text:c");
}

/// How a damaged file is made for one case.
struct Damage {
  const char* name;
  void (*make)(const fs::path& file);
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

void WriteText(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << std::string(5000, 'x') << "not a database";
}

/// A real store whose table pages (every page after the first) are partly overwritten with noise.
void BreakPages(const fs::path& file) {
  {
    PreferenceStore store(file);
    // At least 16000 bytes of values, so the table spreads over several 4096-byte pages.
    for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'v'));
  }
  const auto size = static_cast<long>(fs::file_size(file));
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  // Leaves bytes 0 to 4095 with the database header alone, so the file still looks like SQLite and
  // the damage shows only when later pages are read. In those, the bytes from offset 8 to 1007 are
  // overwritten.
  for (long page = 4096; page < size; page += 4096) {
    f.seekp(page + 8);
    for (int i = 0; i < 1000; ++i) f.put(static_cast<char>(i * 37 + 11));
  }
}

class DamagedFileTest : public PreferenceStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideWithItsBytesKeptAndAFreshStoreStarts) {
  GetParam().make(file);
  const std::string original = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ErrorLog log;
  fs::path aside;
  {
    PreferenceStore store(file);
    aside = store.MovedAside();
    EXPECT_FALSE(store.HasKey("Key1"));
    store.SetInt("Fresh", 1);
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.parent_path(), dir.Path());
  EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u) << aside;
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(aside.string()), std::string::npos) << log.lines[0];
  PreferenceStore reopened(file);
  EXPECT_TRUE(reopened.MovedAside().empty());
  EXPECT_EQ(reopened.GetInt("Fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         testing::Values(Damage{"NotADatabase", WriteText},
                                         Damage{"BrokenPages", BreakPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
  WriteText(file);
  // The temporary store closes at the end of this statement, leaving the path free to be damaged
  // again.
  const fs::path first = PreferenceStore(file).MovedAside();
  WriteText(file);
  const fs::path second = PreferenceStore(file).MovedAside();
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST_F(PreferenceStoreTest, AFailedCommitKeepsItsChangesAndTheNextOneWritesThem) {
  PreferenceStore store(file);
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Commit());
  ErrorLog log;
  RawDb other(file);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another process holds the write lock
  store.SetInt("A", 2);
  store.SetString("B", "b");
  EXPECT_FALSE(store.Commit());
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(store.PendingCount(), 2u);
  // Reads see the pending 2 while the file still holds 1.
  EXPECT_EQ(store.GetInt("A"), 2);
  EXPECT_EQ(log.lines.size(), 1u);  // logged once, not every frame
  EXPECT_EQ(store.Writes(), 1u);    // only commits that reached the file count
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(store.Commit());
  EXPECT_TRUE(store.Commit());  // nothing pending: nothing written
  EXPECT_EQ(store.Writes(), 2u);
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'A'"), "2");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'B'"), "b");
}

TEST_F(PreferenceStoreTest, EngineCommitsAtEachFrameEndAndWhenItGoes) {
  RawDb raw(file);
  {
    Engine engine;
    PlayerPrefs::Open(engine, dir.Path());
    PlayerPrefs::SetInt("Frame", 1);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Frame'"), "<none>");
    engine.Step(0.02f);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Frame'"), "1");
    // No step follows, so only the engine's destruction can write this.
    PlayerPrefs::SetInt("Frame", 2);
    PlayerPrefs::DeleteKey("Missing");
  }
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Frame'"), "2");
}

TEST_F(PreferenceStoreTest, AnEngineWithoutAFileKeepsValuesInMemoryAndUnopenableFilesSayWhy) {
  {
    Engine engine;
    PlayerPrefs::SetInt("A", 3);
    engine.Step(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 3);
    EXPECT_TRUE(PlayerPrefs::Store().Path().empty());
  }
  // Created after the first engine has gone, so the single line counted comes from the failed
  // Open.
  ErrorLog log;
  Engine engine;
  PlayerPrefs::Open(engine, dir / "missing-folder");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("missing-folder"), std::string::npos) << log.lines[0];
  PlayerPrefs::SetInt("A", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("A"), 4);
}

TEST_F(PreferenceStoreTest, DiscardedChangesNeverReachTheFile) {
  {
    PreferenceStore store(file);
    store.SetInt("A", 1);
    store.Commit();
    store.SetInt("A", 2);
    // Without this the closing brace would commit the 2.
    store.DiscardPending();
  }
  EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);
}

TEST(DataFolderTest, XdgDataHomeWhenAbsoluteElseHome) {
  // Copied into strings because setenv and unsetenv may invalidate what getenv returned; unset and
  // empty both become "".
  const std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/data/x/railstrike"));
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/u/.local/share/railstrike"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_THROW(DefaultDataDir(), StorageError);
  // The environment is shared by the whole process, so the old values go back for later tests. The
  // checks above are EXPECTs, which do not return early and skip this.
  xdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  home.empty() ? unsetenv("HOME") : setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace rs
