/*
 * Checks that loading a text file yields its contents and its name without the extension, and that
 * a failed load returns null with a message.
 */
#include "platform/storage/TextAsset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace rs {
namespace {

TEST(TextAssetTest, ReadsTheWholeFileWithoutItsByteOrderMark) {
  test::TempDir dir;
  std::ofstream(dir / "names.txt", std::ios::binary) << "\xEF\xBB\xBFR\xC3\xA9union\r\nPeru";
  std::string error;
  auto asset = TextAsset::LoadFile((dir / "names.txt").string(), error);
  ASSERT_TRUE(asset) << error;
  EXPECT_EQ(asset->Name(), "names");
  // Only the three leading bytes go; the CRLF and the two-byte letter stay as written.
  EXPECT_EQ(asset->Text(), "R\xC3\xA9union\r\nPeru");
}

TEST(TextAssetTest, AMissingFileOrAFolderIsRefusedWithItsName) {
  test::TempDir dir;
  for (const std::string& path : {(dir / "none.txt").string(), dir.Path().string()}) {
    std::string error;
    EXPECT_EQ(TextAsset::LoadFile(path, error), nullptr) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rs
