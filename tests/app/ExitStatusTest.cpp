#include "app/ExitStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "framework/services/PlayerPrefsManager.h"
#include "platform/core/FileError.h"
#include "platform/math/Curve.h"
#include "platform/storage/PreferenceStore.h"

namespace rs {
namespace {

// Only what the user got wrong is exit status 2; the program's own faults and damaged stored
// values are status 1, whatever standard type they were raised as.
TEST(ExitStatusTest, OnlyTheUsersBadInputIsStatusTwo) {
  struct Case {
    const char* name;
    std::function<int()> run;
    int status;
    std::string err;  // the whole of standard error, or how it starts for a library's own text
  };
  const Case cases[] = {
      {"clean run", [] { return 0; }, 0, ""},
      {"run's own status", [] { return 1; }, 1, ""},
      {"bad option", []() -> int { throw BadOption("--frames: expected a number"); }, 2,
       "railstrike: --frames: expected a number\n"},
      {"bad scene", []() -> int { throw FileError("s.json", "/objects", "not an array"); }, 2,
       "s.json: /objects: not an array\n"},
      {"damaged stored list",
       []() -> int {
         PlayerPrefsManager::StringToIntList("1,x");
         return 0;
       },
       1, "railstrike: StringToIntList: "},
      {"NaN curve key",
       []() -> int {
         AnimationCurve curve;
         curve.AddKey(Keyframe{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f});
         return 0;
       },
       1, "railstrike: AnimationCurve: "},
      {"storage fault", []() -> int { throw StorageError("prefs.sqlite3: disk I/O error"); }, 1,
       "railstrike: prefs.sqlite3: disk I/O error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    EXPECT_EQ(RunReportingErrors(c.run, err), c.status);
    const std::string text = err.str();
    EXPECT_EQ(text.substr(0, c.err.size()), c.err);
    EXPECT_EQ(text.empty(), c.err.empty()) << text;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace
}  // namespace rs
