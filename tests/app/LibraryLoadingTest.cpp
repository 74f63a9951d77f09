// The runner links none of the libraries it opens when it first needs them, and a headless run
// never opens the mixer's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/RunnerProcess.h"

namespace rs::test {
namespace {

const char* const kOpenedWhenNeeded[] = {"libcurl.so",  "libSDL2_image", "libSDL2_mixer",
                                         "libavformat", "libavcodec",    "libswscale",
                                         "libavutil"};

std::string Runner() {
  const char* runner = std::getenv("RS_RUNNER");
  return runner ? runner : "build/bin/railstrike";
}

/// The NEEDED entries of the runner's dynamic section, as readelf lists them.
std::string NeededLibraries() {
  std::string needed;
  FILE* readelf = popen(("readelf -d " + Runner()).c_str(), "r");
  if (!readelf) return needed;
  char line[512];
  while (fgets(line, sizeof line, readelf))
    if (std::string(line).find("(NEEDED)") != std::string::npos) needed += line;
  pclose(readelf);
  return needed;
}

TEST(LibraryLoadingTest, TheRunnerNeedsNoneOfTheLibrariesItOpensWhenNeeded) {
  const std::string needed = NeededLibraries();
  ASSERT_NE(needed.find("libSDL2-2.0.so"), std::string::npos) << "no NEEDED entries read";
  for (const char* library : kOpenedWhenNeeded)
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
}

TEST(LibraryLoadingTest, AHeadlessRunOpensTheImageLibraryAndCurlButNeverTheMixer) {
  const RunnerResult r = RunRunner("--headless --frames 30", "env LD_DEBUG=files");
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("file=libSDL2_image-2.0.so.0 [0];  dynamically loaded"), std::string::npos);
  EXPECT_NE(r.err.find("file=libcurl.so.4 [0];  dynamically loaded"), std::string::npos);
  EXPECT_EQ(r.err.find("file=libSDL2_mixer"), std::string::npos);
}

}  // namespace
}  // namespace rs::test
