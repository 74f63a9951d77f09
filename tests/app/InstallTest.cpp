// The installed runner: `cmake --install --strip` of this build into a temporary prefix, as
// `make install` installs its Release build, then the installed binary run from a working
// folder that has no assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunnerProcess.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* runner = std::getenv("RS_RUNNER");
    ASSERT_NE(runner, nullptr) << "RS_RUNNER names the build's binary";
    build_ = fs::path(runner).parent_path().parent_path();
    root_ = fs::temp_directory_path() / ("rs-install-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "elsewhere");
    const std::string command = "cmake --install " + build_.string() + " --strip --prefix " +
                                (root_ / "prefix").string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  /// Runs the installed binary with `args` from the folder "elsewhere".
  static RunnerResult RunInstalled(const std::string& args) {
    ::setenv("RS_RUNNER", (root_ / "prefix/bin/railstrike").c_str(), 1);
    RunnerResult result = RunRunner(args + " --data-dir " + (root_ / "data").string(),
                                    "cd " + (root_ / "elsewhere").string() + " &&");
    ::setenv("RS_RUNNER", (build_ / "bin/railstrike").c_str(), 1);
    return result;
  }

  static fs::path Installed(const std::string& rel) {
    return root_ / "prefix/share/railstrike/assets" / rel;
  }

  static inline fs::path build_;
  static inline fs::path root_;
};

TEST_F(InstallTest, CopiesTheBinaryAndTheAssets) {
  EXPECT_TRUE(fs::is_regular_file(root_ / "prefix/bin/railstrike"));
  for (const char* rel : {"scenes/main.json", "scenes/templates/enemy.json", "Sounds/1_Button.wav",
                          "input/title-tap.json"})
    EXPECT_TRUE(fs::is_regular_file(Installed(rel))) << rel;
}

TEST_F(InstallTest, PlaysTheDefaultStageFromAnyWorkingFolder) {
  RunnerResult r = RunInstalled("--headless --autoplay --frames 20000");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "won");
}

TEST_F(InstallTest, FindsRelativeScenesInItsOwnAssetsFirst) {
  // A scene only the installed folder has: found there, not in the source tree.
  std::ofstream(Installed("scenes/only-installed.json")) << R"({"objects": [{"name": "A"}]})";
  RunnerResult r = RunInstalled("--headless --frames 3 --scene scenes/only-installed.json");
  EXPECT_EQ(r.status, 0) << r.err;
  // A file in the working folder wins over one of the same name below the assets.
  std::ofstream(root_ / "elsewhere/scenes-here.json") << "{";
  r = RunInstalled("--headless --frames 3 --scene scenes-here.json");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("scenes-here.json: ", 0), 0u) << r.err;
}

TEST_F(InstallTest, AssetsOptionOverridesTheInstalledFolder) {
  fs::copy(root_ / "prefix/share/railstrike/assets", root_ / "other", fs::copy_options::recursive);
  std::ofstream(root_ / "other/scenes/main.json") << "{";
  RunnerResult r = RunInstalled("--headless --frames 1 --assets " + (root_ / "other").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind((root_ / "other/scenes/main.json").string() + ": ", 0), 0u) << r.err;

  r = RunInstalled("--headless --frames 1 --assets " + (root_ / "missing").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "railstrike: --assets: no folder " + (root_ / "missing").string() + "\n");
}

}  // namespace
}  // namespace rs::test
