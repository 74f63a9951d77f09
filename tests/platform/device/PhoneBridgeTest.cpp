/*
 * Checks two phone helpers without a phone: turning a language tag into a locale and its country,
 * and passing vibration requests to a motor callback while tracing them. The trace sink and the
 * motor are global, so the vibration test clears both again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Vibration.h"

namespace rs {
namespace {

TEST(PhoneBridgeTest, ABrowsersLanguageTagBecomesALocaleWhoseCountryReads) {
  // Hyphens become underscores and case is kept, but the country reads in upper case: pt-br gives
  // pt_br and BR. A refused tag becomes C, which has no country.
  const struct {
    const char* tag;
    const char* locale;
    const char* country;
  } cases[] = {{"en-US", "en_US", "US"},
               {"de", "de", ""},
               {"zh-Hant-TW", "zh_Hant_TW", "TW"},
               {"pt-br", "pt_br", "BR"},
               {"es-419", "es_419", "419"},
               {"", "C", ""},
               {"en US", "C", ""},
               {"en_US.UTF-8", "C", ""},
               {"x-;rm -rf", "C", ""},
               {"aaaaaaaa-bbbbbbbb-cccccccc-dddddddd-e", "C", ""}};
  for (const auto& c : cases) {
    const std::string locale = PhoneBridge::LocaleFromLanguageTag(c.tag);
    EXPECT_EQ(locale, c.locale) << c.tag;
    EXPECT_EQ(PhoneBridge::CountryOf(locale), c.country) << c.tag;
  }
}

TEST(VibrationTest, TheMotorGetsEachPositiveRequestAndTheTraceGetsEvery) {
  std::vector<std::string> trace;
  Trace::SetSink([&](const std::string& line) { trace.push_back(line); });
  std::vector<long> motor;
  Vibration::SetMotor([&](long ms) { motor.push_back(ms); });
  // 300 and 45 reach the motor, 0 and -5 only the trace. The 20 sent without a motor is the fifth
  // traced line.
  for (long ms : {300L, 0L, -5L, 45L}) Vibration::Vibrate(ms);
  Vibration::SetMotor({});
  Vibration::Vibrate(20);
  Trace::SetSink(nullptr);
  EXPECT_EQ(motor, (std::vector<long>{300, 45}));
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_NE(trace[2].find(R"("ev":"vibrate","ms":-5)"), std::string::npos) << trace[2];
}

}  // namespace
}  // namespace rs
