/*
 * Checks how the answer of a native function becomes a yes or no. Native records the name it was
 * handed and returns whatever the test put in answer, so both directions of the call can be seen.
 */
#include "framework/houseads/IOSInstallChecker.h"

#include <gtest/gtest.h>

#include <string>

namespace rs {
namespace {

int32_t answer = 0;
std::string askedFor;

int32_t Native(const char* scheme) {
  askedFor = scheme;
  return answer;
}

TEST(IOSInstallCheckerTest, IsInstalledExactlyWhenTheNativeFunctionAnswersOne) {
  EXPECT_FALSE(IOSInstallChecker::IsPackageInstalled("racer://"));  // the desktop stand-in
  IOSInstallChecker::SetNativeFunction(Native);
  for (const auto& [native, installed] :
       {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    answer = native;
    EXPECT_EQ(IOSInstallChecker::IsPackageInstalled("racer://"), installed) << native;
    EXPECT_EQ(askedFor, "racer://");
  }
  answer = 1;
  askedFor.clear();
  // The length 9 keeps the zero byte and the text behind it; without it the string would end after
  // "racer". Since answer is 1, a false result shows the native function was not consulted.
  EXPECT_FALSE(IOSInstallChecker::IsPackageInstalled(std::string("racer\0://", 9)));
  EXPECT_TRUE(askedFor.empty());  // a name that cannot be passed whole is not asked about
  // Null brings back the false answer and leaves no test function behind for later tests.
  IOSInstallChecker::SetNativeFunction(nullptr);
  EXPECT_FALSE(IOSInstallChecker::IsPackageInstalled("racer://"));
}

}  // namespace
}  // namespace rs
