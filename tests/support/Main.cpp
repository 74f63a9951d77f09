#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Scenes that tests load in-process cache their downloads in the XDG cache folder: give this
  // program a fresh one of its own, so that no test reads or writes the user's.
  std::string folder = (std::filesystem::temp_directory_path() / "rs-test-cache-XXXXXX").string();
  const bool made = mkdtemp(folder.data()) != nullptr;
  if (made) setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  if (made) std::filesystem::remove_all(folder, ignored);
  return status;
}
