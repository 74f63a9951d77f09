#include "platform/storage/WholeFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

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

TEST(WholeFileTest, ReadsGiveNothingForMissingFilesAndFolders) {
  TempDir dir;
  EXPECT_FALSE(WholeFile::ReadBytes(dir / "missing"));
  EXPECT_FALSE(WholeFile::ReadText(dir.Path()));
}

TEST(WholeFileTest, PartialFilesAreNamedApartAndRemovedByTheCleanUp) {
  TempDir dir;
  EXPECT_FALSE(WholeFile::IsPartialName("video.mp4"));
  EXPECT_TRUE(WholeFile::IsPartialName("video.mp4..partial-12-3"));
  fs::create_directories(dir / "sub");
  ASSERT_EQ(WholeFile::WriteText(dir / "keep.txt", "kept"), "");
  ASSERT_EQ(WholeFile::WriteText(dir / "sub/keep.png", "kept"), "");
  for (const char* left : {"keep.txt..partial-1-0", "sub/other.png..partial-99-7"})
    ASSERT_EQ(WholeFile::WriteText(dir / left, "cut off"), "");
  EXPECT_EQ(WholeFile::RemovePartialFiles(dir.Path()), 2);
  EXPECT_EQ(FilesBelow(dir.Path()).size(), 2u);
  EXPECT_EQ(WholeFile::ReadText(dir / "keep.txt"), "kept");
  EXPECT_EQ(WholeFile::RemovePartialFiles(dir / "missing"), 0);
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
