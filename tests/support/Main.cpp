#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// Read by the leak checker of sanitized builds. Tests that play videos load FFmpeg while they
// run; it brings libsrt, whose start-up allocations nobody frees, and whether the checker sees
// them depends on when the load ends against the exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsrt-gnutls.so\n"; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Every test program works in a fresh temporary folder of its own, removed when it ends:
  // TMPDIR points there, so the files and runs of its tests (and the runners they start) leave
  // nothing behind. Scenes that tests load in-process cache their downloads in the XDG cache
  // folder: it is in there too, so that no test reads or writes the user's.
  std::string folder = (std::filesystem::temp_directory_path() / "rs-test-XXXXXX").string();
  const bool made = mkdtemp(folder.data()) != nullptr;
  if (made) {
    setenv("TMPDIR", folder.c_str(), 1);
    const std::string cache = folder + "/cache";
    std::error_code failed;
    std::filesystem::create_directories(cache, failed);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  }
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  if (made) std::filesystem::remove_all(folder, ignored);
  return status;
}
