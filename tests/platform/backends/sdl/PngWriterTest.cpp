/*
 * Checks which existing paths PngWriter::Write may overwrite and which it must refuse with
 * std::runtime_error. Each test works in its own emptied folder under the system temp directory,
 * so counting the entries afterwards also shows whether a write left an extra file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/backends/sdl/PngWriter.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("png-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left entries under the same name, which would upset
    // the counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  // Four bytes for each pixel of a 2 x 2 image, 16 in all.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(2 * 2 * 4, 255);
};

TEST_F(PngWriterTest, WritesANewFileAndReplacesAnOrdinaryOne) {
  const fs::path shot = folder / "shot.png";
  PngWriter::Write(shot.string(), pixels, 2, 2);
  ASSERT_TRUE(fs::is_regular_file(shot));
  PngWriter::Write(shot.string(), pixels, 2, 2);
  EXPECT_TRUE(fs::is_regular_file(shot));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PngWriterTest, NeverReplacesAFolderOrADevice) {
  const fs::path inner = folder / "inner";
  fs::create_directory(inner);
  EXPECT_THROW(PngWriter::Write(inner.string(), pixels, 2, 2), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(inner));
  const fs::path device = folder / "null-link";
  fs::create_symlink("/dev/null", device);
  EXPECT_THROW(PngWriter::Write(device.string(), pixels, 2, 2), std::runtime_error);
  // is_symlink does not follow the link, so this fails if the link itself was replaced by a
  // regular file.
  EXPECT_TRUE(fs::is_symlink(device));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Only "inner" and "null-link" remain: the refused writes added nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace rs
