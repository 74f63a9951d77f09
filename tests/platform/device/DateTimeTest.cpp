/*
 * Checks the calendar type and its clock: strict parsing, reading of parts, differences as time
 * spans, and Now taken either from the system or from an app clock that an Engine moves on.
 */
#include "platform/device/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"

namespace rs {
namespace {

TEST(DateTimeTest, ParseTakesOnlyRealDatesInTheExactForm) {
  EXPECT_EQ(DateTime::Parse("2027-01-02T10:00:00"), DateTime(2027, 1, 2, 10));
  EXPECT_EQ(DateTime::Parse("2028-02-29 23:59:59"), DateTime(2028, 2, 29, 23, 59, 59));
  // Refused here are days and months the calendar lacks (2027 is no leap year), hour 24, minute
  // 60, year 0, missing seconds or padding, a zone letter and a wrong separator. Parse answers
  // with an empty result, while the constructor throws.
  for (const char* bad : {"2027-02-29T00:00:00", "2027-13-01T00:00:00", "2027-01-02T24:00:00",
                          "2027-01-02T10:60:00", "2027-01-02T10:00", "2027-1-02T10:00:00",
                          "0000-01-01T00:00:00", "2027-01-02T10:00:00Z", "2027-01-02x10:00:00", ""})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
  EXPECT_THROW(DateTime(2027, 4, 31), std::invalid_argument);
}

TEST(DateTimeTest, PartsMidnightAndDifferencesInWholeDays) {
  const DateTime t(2024, 2, 29, 13, 45, 7);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 45);
  EXPECT_EQ(t.Second(), 7);
  EXPECT_EQ(t.Date(), DateTime(2024, 2, 29));
  EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28)).Days(), 2);
  // One second short of two full days, so the whole-day count drops to 1.
  EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28, 0, 0, 1)).Days(), 1);
  EXPECT_EQ((DateTime(2024, 2, 28) - DateTime(2024, 2, 29, 12)).Days(), -1);  // toward zero
  EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 59) + TimeSpan::FromSeconds(1), DateTime(2027, 1, 1));
  EXPECT_EQ(DateTime(1, 1, 1).ToString(), "0001-01-01T00:00:00");
}

TEST(DateTimeTest, TheAppClockStartsWhereSetAndAdvancesWithRealFrameTime) {
  Engine engine;
  engine.Step(5.0f);  // time before the clock is set does not count
  SetAppClock(engine, DateTime(2027, 1, 2, 10));
  EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 2, 10));
  engine.Time().SetTimeScale(0);
  // At time scale 0 scaled time stands still, yet 90 steps of one second still move the clock by 1
  // min 30 s.
  for (int i = 0; i < 90; ++i) engine.Step(1.0f);
  EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 2, 10, 1, 30));
  EXPECT_EQ(DateTime::Today(), DateTime(2027, 1, 2));
}

TEST(DateTimeTest, WithoutASetClockNowIsTheSystemsLocalTime) {
  Engine engine;
  const DateTime now = DateTime::Now();
  EXPECT_GE(now.Year(), 2024);
  // The left reading is the earlier one, so the difference is normally zero or negative; the bound
  // fails only if the clock goes back.
  EXPECT_LT(now - DateTime::Now(), TimeSpan::FromSeconds(1));
}

}  // namespace
}  // namespace rs
