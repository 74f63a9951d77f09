#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/services/DeviceManager.h"
#include "framework/services/IoGameManager.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLists = {"country_names.txt", "country_names_high.txt",
                                         "english_names_make.txt", "english_names_generated.txt"};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path DataFolder() { return fs::path(RS_SOURCE_DIR) / "assets" / "Data"; }

// The committed lists are what the script makes from the system's ICU, so they can be remade.
TEST(MakeNameListsTest, ScriptRemakesTheCommittedListsExactly) {
  const fs::path out =
      fs::temp_directory_path() / ("rs_make_name_lists_test_" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string command = "python3 '" + std::string(RS_SOURCE_DIR) +
                              "/tools/make_name_lists.py' --out '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const std::string& name : kLists)
    EXPECT_EQ(ReadBytes(out / name), ReadBytes(DataFolder() / name)) << name;
  fs::remove_all(out);
}

// The script reads ICU as the game does: the committed country list is the game's own.
TEST(MakeNameListsTest, TheCountryListIsTheOneTheDeviceGives) {
  EXPECT_EQ(IoGameManager::ParseCountryList(ReadBytes(DataFolder() / "country_names.txt")),
            DeviceManager::GetCountryList());
}

}  // namespace
}  // namespace rs::test
