#include "platform/storage/WholeFile.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

// The test program links with fsync, rename and renameat wrapped (tests/CMakeLists.txt), so a test
// sees the order in which a write makes its file durable and can make a step fail.
namespace rs::test {
namespace {

namespace fs = std::filesystem;

/// The calls seen while a FileCallLog lives: "fsync PATH" and "rename FROM TO".
std::vector<std::string>* gFileCalls = nullptr;
/// The index of the recorded call that fails with EIO instead of running; -1 for none.
int gFailingCall = -1;

class FileCallLog {
 public:
  explicit FileCallLog(int failingCall = -1) {
    gFileCalls = &calls;
    gFailingCall = failingCall;
  }
  ~FileCallLog() {
    gFileCalls = nullptr;
    gFailingCall = -1;
  }
  FileCallLog(const FileCallLog&) = delete;
  FileCallLog& operator=(const FileCallLog&) = delete;
  std::vector<std::string> calls;
};

/// Records the call; true when it is the one to fail.
bool Record(const std::string& call) {
  if (gFileCalls == nullptr) return false;
  gFileCalls->push_back(call);
  return static_cast<int>(gFileCalls->size()) - 1 == gFailingCall;
}

std::string PathOf(int fd) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  return n < 0 ? "fd " + std::to_string(fd) : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace
}  // namespace rs::test

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
  if (rs::test::Record("fsync " + rs::test::PathOf(fd))) {
    errno = EIO;
    return -1;
  }
  return __real_fsync(fd);
}

extern "C" int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

// Recorded as a rename of the two full paths.
extern "C" int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (rs::test::Record("rename " + rs::test::PathOf(fromFolder) + "/" + from + " " +
                       rs::test::PathOf(toFolder) + "/" + to)) {
    errno = EIO;
    return -1;
  }
  return __real_renameat(fromFolder, from, toFolder, to);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (rs::test::Record(std::string("rename ") + from + " " + to)) {
    errno = EIO;
    return -1;
  }
  return __real_rename(from, to);
}

namespace rs::test {
namespace {

std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

TEST(WholeFileTest, WriteCreatesTheFolderReplacesTheFileAndLeavesNoPartialFile) {
  TempDir dir;
  const fs::path target = dir / "sub/deeper/name.txt";
  EXPECT_EQ(WholeFile::WriteText(target, "first version"), "");
  EXPECT_EQ(WholeFile::ReadText(target), "first version");
  EXPECT_EQ(WholeFile::WriteText(target, "2nd"), "");
  EXPECT_EQ(WholeFile::ReadText(target), "2nd");
  EXPECT_EQ(WholeFile::WriteText(target, ""), "");
  EXPECT_EQ(WholeFile::ReadText(target), "");
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<fs::path>{target});
}

TEST(WholeFileTest, AFailedWriteKeepsWhatWasThereAndLeavesNoPartialFile) {
  TempDir dir;
  const fs::path folderInTheWay = dir / "taken";
  fs::create_directories(folderInTheWay / "inside");
  const std::string failure = WholeFile::WriteText(folderInTheWay, "text");
  EXPECT_NE(failure.find(folderInTheWay.string()), std::string::npos) << failure;
  EXPECT_TRUE(fs::is_directory(folderInTheWay / "inside"));
  EXPECT_TRUE(FilesBelow(dir.Path()).empty());

  const std::string noName = WholeFile::WriteText(dir.Path() / "", "text");
  EXPECT_NE(noName.find("names no file"), std::string::npos) << noName;
}

/// The partial file a write of `target` used, read from its recorded data sync.
std::string PartialOf(const std::vector<std::string>& calls, const fs::path& target) {
  const std::string prefix = "fsync " + target.string() + std::string(WholeFile::kPartialMarker);
  for (const std::string& call : calls)
    if (call.starts_with(prefix)) return call.substr(6);
  return "(no data sync)";
}

TEST(WholeFileTest, TheDataIsSyncedThenRenamedThenTheFolderIsSynced) {
  TempDir dir;
  const fs::path target = fs::canonical(dir.Path()) / "name.txt";
  FileCallLog log;
  ASSERT_EQ(WholeFile::WriteText(target, "text"), "");
  const std::string partial = PartialOf(log.calls, target);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"fsync " + partial,
                                                 "rename " + partial + " " + target.string(),
                                                 "fsync " + target.parent_path().string()}));
}

// Each step failing in turn: before the rename the old file stays; a failed folder sync is
// reported with the new file in place. No partial file is left either way.
TEST(WholeFileTest, AFailedStepIsReportedAndLeavesNoPartialFile) {
  struct Case {
    int failingCall;
    const char* failure;
    const char* left;
  };
  for (const Case& c : {Case{0, "cannot write ", "old"}, Case{1, "cannot replace ", "old"},
                        Case{2, "cannot sync the folder of ", "new"}}) {
    TempDir dir;
    const fs::path target = fs::canonical(dir.Path()) / "name.txt";
    ASSERT_EQ(WholeFile::WriteText(target, "old"), "");
    FileCallLog log(c.failingCall);
    const std::string failure = WholeFile::WriteText(target, "new");
    EXPECT_TRUE(failure.starts_with(c.failure)) << c.failingCall << ": " << failure;
    EXPECT_NE(failure.find("Input/output error"), std::string::npos) << failure;
    EXPECT_EQ(WholeFile::ReadText(target), c.left) << c.failingCall;
    EXPECT_EQ(FilesBelow(dir.Path()), std::vector<fs::path>{target}) << c.failingCall;
  }
}

TEST(WholeFileTest, ReadsGiveNothingForMissingFilesAndFolders) {
  TempDir dir;
  EXPECT_FALSE(WholeFile::ReadBytes(dir / "missing"));
  EXPECT_FALSE(WholeFile::ReadText(dir.Path()));
}

// The clean-up removes the leftovers of processes that have gone, in their exact form only: a
// running instance's download and a user's file that merely looks alike stay.
TEST(WholeFileTest, TheCleanUpRemovesOnlyExactLeftoversOfEndedProcesses) {
  TempDir dir;
  const pid_t ended = EndedProcessId();
  const SleepingProcess running;
  EXPECT_FALSE(WholeFile::IsPartialName("video.mp4"));
  EXPECT_TRUE(WholeFile::IsPartialName("video.mp4..partial-12-3"));
  fs::create_directories(dir / "sub");
  ASSERT_EQ(WholeFile::WriteText(dir / "keep.txt", "kept"), "");
  const std::vector<std::string> leftovers = {PartialNameOf("keep.txt", ended),
                                              "sub/" + PartialNameOf("other.png", ended, 7)};
  const std::vector<std::string> kept = {
      PartialNameOf("download.mp4", running.Id()),  // another instance is writing it
      PartialNameOf("mine.mp4", ::getpid()),
      "notes..partial-draft",
      "notes..partial-12",
      "..partial-1-2",
      "notes..partial-12-3b",
      "notes..partial--3",
      "notes..partial-99999999999999999999-1",
  };
  for (const std::string& name : leftovers) ASSERT_EQ(WholeFile::WriteText(dir / name, "cut"), "");
  for (const std::string& name : kept) ASSERT_EQ(WholeFile::WriteText(dir / name, "user"), "");
  // A link named like a leftover is not followed to the file it names.
  const TempDir outside("-outside");
  ASSERT_EQ(WholeFile::WriteText(outside / "precious.txt", "user"), "");
  fs::create_symlink(outside / "precious.txt", dir / PartialNameOf("link", ended));

  EXPECT_EQ(WholeFile::RemovePartialFiles(dir.Path()), 2);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_EQ(WholeFile::ReadText(dir / "keep.txt"), "kept");
  EXPECT_EQ(WholeFile::ReadText(outside / "precious.txt"), "user");
  EXPECT_EQ(WholeFile::RemovePartialFiles(dir / "missing"), 0);
}

// Below the root nothing is reached through a symbolic link: a link (or a file) where a folder
// should be, or a ".." step, fails and writes nothing anywhere; a link at the file's own place
// is replaced, not written through.
TEST(WholeFileTest, WritesBelowARootNeverFollowALinkOut) {
  TempDir root;
  const TempDir outside("-outside");
  ASSERT_EQ(WholeFile::WriteText(outside / "target.mp4", "user"), "");
  fs::create_symlink(outside.Path(), root / "link");
  fs::create_symlink(outside / "target.mp4", root / "esc.mp4");
  ASSERT_EQ(WholeFile::WriteText(root / "file", "a file"), "");
  const std::string bytes = "downloaded";
  const auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (const char* name : {"link/esc.mp4", "link/sub/esc.mp4", "file/x.mp4", "sub/../../x.mp4"}) {
    const std::string failure = WholeFile::WriteBelow(root.Path(), name, span);
    EXPECT_FALSE(failure.empty()) << name;
  }
  EXPECT_FALSE(WholeFile::CreateFoldersBelow(root.Path(), "link/sub").empty());
  EXPECT_EQ(FilesBelow(outside.Path()), std::vector<fs::path>{outside / "target.mp4"});
  EXPECT_FALSE(fs::exists(outside / "sub"));

  EXPECT_EQ(WholeFile::WriteBelow(root.Path(), "esc.mp4", span), "");
  EXPECT_FALSE(fs::is_symlink(root / "esc.mp4"));
  EXPECT_EQ(WholeFile::ReadText(root / "esc.mp4"), bytes);
  EXPECT_EQ(WholeFile::ReadText(outside / "target.mp4"), "user");
  EXPECT_EQ(WholeFile::WriteBelow(root.Path(), "new/deeper/x.mp4", span), "");
  EXPECT_EQ(WholeFile::ReadText(root / "new/deeper/x.mp4"), bytes);
  EXPECT_EQ(WholeFile::CreateFoldersBelow(root.Path(), "made/here"), "");
  EXPECT_TRUE(fs::is_directory(root / "made/here"));
}

// A writer fed in pieces shows nothing at the target until it commits, and one dropped before
// that leaves nothing at all.
TEST(WholeFileTest, AWriterFedInPiecesReplacesTheFileOnlyWhenItCommits) {
  TempDir dir;
  ASSERT_EQ(WholeFile::WriteText(dir / "video.mp4", "old"), "");
  const std::string piece(1000, 'v');
  const auto span = std::span(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
  {
    WholeFile::Writer dropped(dir.Path(), "video.mp4");
    ASSERT_TRUE(dropped.Append(span));
  }
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<fs::path>{dir / "video.mp4"});
  WholeFile::Writer writer(dir.Path(), "video.mp4");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.Append(span));
  EXPECT_EQ(writer.Size(), 3000u);
  EXPECT_EQ(WholeFile::ReadText(dir / "video.mp4"), "old");
  const auto back = writer.ReadBack();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 3000u);
  WholeFile::Writer moved = std::move(writer);
  EXPECT_EQ(moved.Commit(), "");
  EXPECT_EQ(WholeFile::ReadText(dir / "video.mp4"), piece + piece + piece);
  EXPECT_FALSE(moved.Append(span));
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<fs::path>{dir / "video.mp4"});
}

// A child rewrites one file with two big contents in turn and is killed at random moments: the
// file is always absent or one content whole, never a mix or a cut-off copy.
TEST(WholeFileTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const fs::path target = dir / "cache/video.mp4";
  const std::string a(1 << 20, 'a');
  const std::string b(3 << 19, 'b');
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> delayUs(0, 30000);
  constexpr int kKills = 20;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) (void)WholeFile::WriteText(target, i % 2 ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (const auto text = WholeFile::ReadText(target)) {
      EXPECT_TRUE(*text == a || *text == b) << "kill " << kill << ": " << text->size() << " bytes";
    }
  }
  WholeFile::RemovePartialFiles(dir.Path());
  for (const fs::path& file : FilesBelow(dir.Path())) EXPECT_EQ(file, target);
}

}  // namespace
}  // namespace rs::test
