// Faults that pass (another instance holding the file, a full disk, a read-only file or folder)
// keep the file and every stored value: the store serves what it could read, holds its writes
// and lands them once the fault clears. Two processes starting at once on a fresh folder both
// land their writes. Each trial runs in a child process, as an unprivileged user when the tests
// run as root, so that file modes bind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// The user a trial runs as when the tests run as root.
constexpr uid_t kNobody = 65534;

/// While set, every write through SQLite fails with SQLITE_FULL, as on a full disk.
std::atomic<bool> diskFull{false};
/// Writes refused so far.
std::atomic<int> refusedWrites{0};

/// A VFS over the default one whose writes fail while diskFull is set; the default while it
/// lives.
class FullDiskVfs {
 public:
  FullDiskVfs() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
    vfs_.zName = "rs-full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = base_;
    vfs_.xOpen = Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

 private:
  /// Our file, with the base VFS's file right after it.
  struct File {
    sqlite3_file file;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }
  static const sqlite3_io_methods* Base(sqlite3_file* f) { return Real(f)->pMethods; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                  int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->file.pMethods = nullptr;
    const int rc = base->xOpen(base, name, file->Real(), flags, outFlags);
    if (file->Real()->pMethods) file->file.pMethods = &kMethods;
    return rc;
  }

  static inline const sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Base(f)->xClose(Real(f)); },
      [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
        return Base(f)->xRead(Real(f), p, n, o);
      },
      [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        if (!diskFull) return Base(f)->xWrite(Real(f), p, n, o);
        ++refusedWrites;
        return SQLITE_FULL;
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return Base(f)->xTruncate(Real(f), size); },
      [](sqlite3_file* f, int flags) { return Base(f)->xSync(Real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return Base(f)->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Base(f)->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Base(f)->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Base(f)->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Base(f)->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Base(f)->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Base(f)->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Base(f)->xShmMap(Real(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Base(f)->xShmLock(Real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Base(f)->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return Base(f)->xShmUnmap(Real(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Base(f)->xFetch(Real(f), o, n, p);
      },
      [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Base(f)->xUnfetch(Real(f), o, p); },
  };

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

/// A second connection to the file, as another process would hold it.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  int Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
};

/// Runs `body` in a child process, unprivileged when the tests run as root; returns what it
/// reported: empty when every check held.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string report;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) report = "no setuid";
    if (report.empty()) {
      try {
        report = body();
      } catch (const std::exception& e) {
        report = std::string("threw: ") + e.what();
      }
    }
    const ssize_t written = write(fds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(status) + " " + report;
  return report;
}

/// Files in `dir` that a damaged store was moved to.
int MovedAsideFiles(const fs::path& dir) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++count;
  return count;
}

/// A folder that the trial's user owns: the tests' own temporary folder is opened for it.
class StoreFolder {
 public:
  explicit StoreFolder(const fs::path& dir) : dir_(dir) {
    if (geteuid() != 0) return;
    chmod(fs::temp_directory_path().c_str(), 0711);
    Own(dir_);
  }
  void Own(const fs::path& path) const {
    if (geteuid() == 0 && chown(path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << path;
  }

 private:
  fs::path dir_;
};

struct Trial {
  fs::path dir;
  fs::path file;
  std::unique_ptr<RawDb> other;
};

struct Fault {
  const char* name;
  /// The stored values can be read while the fault lasts.
  bool readable;
  void (*begin)(Trial&);
  void (*end)(Trial&);
};
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

void Chmod(const fs::path& path, mode_t mode) {
  if (chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod " + path.string());
}

const Fault kFaults[] = {
    {"WriteLockHeldByAnotherInstance", true,
     [](Trial& t) {
       t.other = std::make_unique<RawDb>(t.file);
       t.other->Exec("BEGIN IMMEDIATE");
     },
     [](Trial& t) { t.other.reset(); }},
    {"ExclusiveLockHeldByAnotherInstance", false,
     [](Trial& t) {
       t.other = std::make_unique<RawDb>(t.file);
       t.other->Exec("PRAGMA locking_mode = EXCLUSIVE");
       t.other->Exec("BEGIN EXCLUSIVE");
     },
     [](Trial& t) { t.other.reset(); }},
    {"DiskFull", true, [](Trial&) { diskFull = true; }, [](Trial&) { diskFull = false; }},
    {"ReadOnlyFile", true, [](Trial& t) { Chmod(t.file, 0444); },
     [](Trial& t) { Chmod(t.file, 0644); }},
    {"ReadOnlyFolder", true, [](Trial& t) { Chmod(t.dir, 0555); },
     [](Trial& t) { Chmod(t.dir, 0755); }},
};

/// The child's part of a trial: opens the store under the fault, sets values, clears the fault
/// and checks that the file kept everything. Returns the first check that failed.
std::string RunTrial(const Fault& fault, const fs::path& dir) {
  FullDiskVfs vfs;
  test::ErrorLog log;
  int recoveries = 0;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Info && text.find("written again") != std::string_view::npos)
      ++recoveries;
  });
  Trial trial{dir, dir / PlayerPrefs::kFileName, nullptr};
  std::string failure;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok && failure.empty()) failure = what;
  };
  fault.begin(trial);
  {
    PreferenceStore store(trial.file);
    check(store.MovedAside().empty(), "the file was moved aside");
    if (fault.readable)
      check(store.GetString("Name") == "Ann" && store.GetInt("Stored") == 7,
            "the stored values are not served");
    store.SetInt("Stored", 8);
    store.SetInt("New", 1);
    for (int frame = 0; frame < 3 * PreferenceStore::kRetryFrames; ++frame)
      store.CommitAtFrameEnd();
    check(store.Failing() && store.PendingCount() == 2, "the writes are not held");
    check(log.lines.size() == 1, std::to_string(log.lines.size()) + " errors while failing");
    fault.end(trial);
    for (int frame = 0; frame < PreferenceStore::kRetryFrames && store.Failing(); ++frame)
      store.CommitAtFrameEnd();
    check(!store.Failing() && store.PendingCount() == 0, "not written once the fault cleared");
    check(store.GetString("Name") == "Ann", "a stored value is missing once the fault cleared");
  }
  PreferenceStore reopened(trial.file);
  check(reopened.GetInt("Stored") == 8 && reopened.GetInt("New") == 1 &&
            reopened.GetString("Name") == "Ann",
        "a value is lost after reopening");
  check(MovedAsideFiles(dir) == 0, "a file was moved aside");
  check(log.lines.size() == 1, std::to_string(log.lines.size()) + " errors in all");
  check(recoveries == 1, std::to_string(recoveries) + " recoveries logged");
  Log::RemoveSink(sink);
  return failure;
}

class FaultTrialTest : public testing::TestWithParam<Fault> {
 protected:
  test::TempDir dir;
  StoreFolder folder{dir.Path()};
};

TEST_P(FaultTrialTest, KeepsTheFileServesItsValuesAndWritesOnceTheFaultClears) {
  const fs::path file = dir / PlayerPrefs::kFileName;
  {
    PreferenceStore store(file);
    store.SetString("Name", "Ann");
    store.SetInt("Stored", 7);
  }
  folder.Own(file);
  EXPECT_EQ(InChild([&] { return RunTrial(GetParam(), dir.Path()); }), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTrialTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreFaultTest, AFullDiskAtTheFirstStartLeavesAFileTheNextStartUses) {
  test::TempDir dir;
  StoreFolder folder(dir.Path());
  EXPECT_EQ(InChild([&] {
              FullDiskVfs vfs;
              diskFull = true;
              {
                PreferenceStore store(dir / PlayerPrefs::kFileName);
                store.SetInt("Kept", 1);
                if (store.Commit()) return std::string("a commit on a full disk succeeded");
                diskFull = false;
              }  // the last commit lands it
              PreferenceStore again(dir / PlayerPrefs::kFileName);
              if (!again.MovedAside().empty()) return std::string("moved aside");
              if (again.GetInt("Kept") != 1) return std::string("the value is lost");
              return std::string();
            }),
            "");
}

TEST(PreferenceStoreFaultTest, AFailingFileIsTriedAgainOnlyAtEveryThirtiethFrameEnd) {
  test::TempDir dir;
  FullDiskVfs vfs;
  PreferenceStore store(dir / PlayerPrefs::kFileName);
  diskFull = true;
  refusedWrites = 0;
  store.SetInt("A", 1);
  for (int frame = 0; frame < 3 * PreferenceStore::kRetryFrames; ++frame) store.CommitAtFrameEnd();
  diskFull = false;
  EXPECT_EQ(refusedWrites, 3);  // each attempt stops at its first refused write
  EXPECT_TRUE(store.Failing());
  for (int frame = 0; frame < PreferenceStore::kRetryFrames && store.Failing(); ++frame)
    store.CommitAtFrameEnd();
  EXPECT_FALSE(store.Failing());
  EXPECT_EQ(store.PendingCount(), 0u);
}

TEST(PreferenceStoreFaultTest, TwoInstancesWriteOnlyWhatEachChangedSoTheLaterWriteWins) {
  test::TempDir dir;
  const fs::path file = dir / PlayerPrefs::kFileName;
  PreferenceStore first(file);
  PreferenceStore second(file);
  first.SetInt("Shared", 1);
  ASSERT_TRUE(first.Commit());
  second.SetInt("Shared", 2);
  ASSERT_TRUE(second.Commit());
  first.SetInt("Own", 1);  // the first instance's stale "Shared" is not written again
  ASSERT_TRUE(first.Commit());
  PreferenceStore reader(file);
  EXPECT_EQ(reader.GetInt("Shared"), 2);
  EXPECT_EQ(reader.GetInt("Own"), 1);
}

/// Pairs of processes started at once on a fresh folder.
constexpr int kPairs = 20;
constexpr int kFramesPerInstance = 5;

/// One instance of a pair: waits at the gate, then opens the folder as the app does and sets
/// its own keys and a shared one over a few frames; ends with 0 when nothing was moved aside.
[[noreturn]] void RunInstance(const fs::path& dir, int id, int gate) {
  char go;
  const bool released = read(gate, &go, 1) == 0;  // the parent closing the gate lets both go
  int status = released ? 0 : 4;
  {
    Engine engine;
    PlayerPrefs::Open(engine, dir);
    if (!PlayerPrefs::Store().MovedAside().empty()) status = 2;
    for (int frame = 1; frame <= kFramesPerInstance; ++frame) {
      PlayerPrefs::SetInt("Instance" + std::to_string(id), frame);
      PlayerPrefs::SetInt("Shared", id);
      engine.Step(1.0f / 60.0f);
    }
  }  // a frame's commit may meet the other instance's; the last one waits for it
  _exit(status);
}

TEST(PairedStartTest, BothInstancesOfAPairStartingAtOnceLandTheirWrites) {
  test::TempDir root;
  int failedPairs = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    const fs::path dir = root / ("pair" + std::to_string(pair));
    fs::create_directories(dir);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int id = 1; id <= 2; ++id) {
      children[id - 1] = fork();
      ASSERT_GE(children[id - 1], 0);
      if (children[id - 1] == 0) {
        close(gate[1]);
        RunInstance(dir, id, gate[0]);
      }
    }
    close(gate[0]);
    close(gate[1]);
    std::string failure;
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failure += " an instance ended with status " + std::to_string(status);
    }
    if (MovedAsideFiles(dir) != 0) failure += " the file was moved aside";
    PreferenceStore store(dir / PlayerPrefs::kFileName);
    if (store.GetInt("Instance1") != kFramesPerInstance ||
        store.GetInt("Instance2") != kFramesPerInstance)
      failure += " an instance's writes are lost";
    const int shared = store.GetInt("Shared");
    if (shared != 1 && shared != 2) failure += " the shared key holds " + std::to_string(shared);
    if (!failure.empty()) ++failedPairs;
    EXPECT_EQ(failure, "") << "pair " << pair;
  }
  RecordProperty("failed_pairs", failedPairs);
}

}  // namespace
}  // namespace rs
