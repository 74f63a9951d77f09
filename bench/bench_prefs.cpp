// The preference store on the game thread: a set and a get, side by side with what a set costs
// when it goes to disk at once (a plain SQLite autocommit UPSERT, an LMDB put and commit), and
// the end-of-frame write of 1,000 sets. Every file lives in the temp folder, one file system.
#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;

/// A fresh folder for one benchmark, removed when it ends.
struct BenchDir {
  explicit BenchDir(const char* name)
      : path(fs::temp_directory_path() /
             (std::string("rs-bench-prefs-") + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~BenchDir() { fs::remove_all(path); }
  fs::path path;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Key" + std::to_string(i));
  return keys;
}

/// PlayerPrefs::SetInt on the game thread: the value is taken in memory; the file is written at
/// the frame's end (not part of this figure; see BM_FrameEndWrite).
void BM_PrefsSet(benchmark::State& state) {
  BenchDir dir("set");
  const auto keys = Keys();
  Engine engine;
  PlayerPrefs::Open(engine, dir.path);
  for (const auto& key : keys) PlayerPrefs::SetInt(key, 0);
  engine.Step(0.02f);  // every key exists in the file; the frame's pending list has its room
  int i = 0;
  size_t allocations = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt(keys[static_cast<size_t>(i % kKeys)], i);
    ++i;
    if (i % 1000 == 0) {  // a frame's end now and then, outside the timing
      state.PauseTiming();
      engine.Step(0.02f);
      state.ResumeTiming();
    }
  }
  allocations = test::CountAllocations([&] {
    for (int k = 0; k < 1000; ++k) PlayerPrefs::SetInt(keys[static_cast<size_t>(k % kKeys)], k);
  });
  state.counters["allocs_per_1000_sets"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PrefsSet);

void BM_PrefsGet(benchmark::State& state) {
  BenchDir dir("get");
  const auto keys = Keys();
  Engine engine;
  PlayerPrefs::Open(engine, dir.path);
  for (int k = 0; k < kKeys; ++k) PlayerPrefs::SetInt(keys[static_cast<size_t>(k)], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[static_cast<size_t>(i % kKeys)], -1));
    ++i;
  }
}
BENCHMARK(BM_PrefsGet);

/// One UPSERT per set in autocommit mode through the C API: the cost of writing at once. Arg 0:
/// SQLite's defaults (rollback journal, synchronous FULL); arg 1: the store's own settings (WAL,
/// synchronous NORMAL).
void BM_SqliteAutocommitUpsert(benchmark::State& state) {
  BenchDir dir("sqlite");
  const auto keys = Keys();
  sqlite3* db = nullptr;
  sqlite3_open((dir.path / "plain.sqlite3").c_str(), &db);
  if (state.range(0) == 1) {
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(i % kKeys)];
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, i);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
    ++i;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteAutocommitUpsert)->Arg(0)->Arg(1)->ArgName("wal");

/// One LMDB write transaction (put + commit) per set, with LMDB's default durable commit.
void BM_LmdbPutCommit(benchmark::State& state) {
  BenchDir dir("lmdb");
  const auto keys = Keys();
  MDB_env* env = nullptr;
  mdb_env_create(&env);
  mdb_env_set_mapsize(env, 64u << 20);
  if (mdb_env_open(env, dir.path.c_str(), 0, 0644) != 0) state.SkipWithError("mdb_env_open");
  MDB_dbi dbi = 0;
  {
    MDB_txn* txn = nullptr;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, nullptr, 0, &dbi);
    mdb_txn_commit(txn);
  }
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(i % kKeys)];
    MDB_txn* txn = nullptr;
    mdb_txn_begin(env, nullptr, 0, &txn);
    MDB_val k{key.size(), const_cast<char*>(key.data())};
    MDB_val v{sizeof i, &i};
    mdb_put(txn, dbi, &k, &v, 0);
    if (mdb_txn_commit(txn) != 0) state.SkipWithError("mdb_txn_commit");
    ++i;
  }
  mdb_env_close(env);
}
BENCHMARK(BM_LmdbPutCommit);

/// N sets in one frame (N distinct keys), then the frame's end: the timed part is the commit the
/// frame end runs on the game thread, which waits for it.
void BM_FrameEndWrite(benchmark::State& state) {
  BenchDir dir("frame");
  std::vector<std::string> keys;
  for (int i = 0; i < state.range(0); ++i) keys.push_back("FrameKey" + std::to_string(i));
  Engine engine;
  PlayerPrefs::Open(engine, dir.path);
  int round = 0;
  for (auto _ : state) {
    for (const auto& key : keys) PlayerPrefs::SetInt(key, round);
    const auto start = std::chrono::steady_clock::now();
    engine.Step(0.02f);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (PlayerPrefs::Store().PendingCount() != 0) state.SkipWithError("the commit failed");
    ++round;
  }
}
BENCHMARK(BM_FrameEndWrite)
    ->ArgName("sets")
    ->Arg(1)
    ->Arg(10)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
