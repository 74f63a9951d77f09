/*
 * Converts between calendar parts and a single count of microseconds since 0001-01-01, which is
 * all a DateTime holds. FromParts does the checking: the constructor and Parse both go through it,
 * and SystemNow goes through the constructor. The getters take the count apart again by division
 * and remainder, and ToString prints what they return. SetAppClock stores a start date and the
 * engine's unscaled time in an engine extension; Now reads both back and adds the time elapsed
 * since, or falls back to the system's local time.
 */
#include "platform/device/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"

namespace rs {

namespace {

constexpr int64_t kMicrosPerMinute = 60 * TimeSpan::kMicrosPerSecond;
constexpr int64_t kMicrosPerHour = 60 * kMicrosPerMinute;

/// Days from 0001-01-01 to 1970-01-01, where std::chrono's day count starts.
constexpr int64_t kEpochDays = 719'162;

// Cuts the count to whole days, then shifts it to chrono's 1970 origin: a count of 0 becomes day
// -719162, which is 0001-01-01. Expects a count that is not negative, because the division rounds
// toward zero.
std::chrono::year_month_day CivilDate(int64_t us) {
  const int64_t days = us / TimeSpan::kMicrosPerDay - kEpochDays;
  return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

/// The engine's fixed start and the engine's real seconds when it was set.
class AppClock : public EngineExtension {
 public:
  // Empty until SetAppClock runs; Now reads the system's clock as long as it is.
  std::optional<DateTime> start;
  double startSeconds = 0;
};

DateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder restores the fraction of a second, which std::tm cannot hold.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      TimeSpan::kMicrosPerSecond;
  // A leap second (tm_sec 60) reads as the second before it.
  const DateTime whole(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
  return whole + TimeSpan::FromMicroseconds(micros < 0 ? 0 : micros);
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounds to the nearest microsecond, so a product that lands just below a whole number does not
  // lose one.
  return TimeSpan(static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond)));
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  // These ranges come before the casts below because chrono leaves a month or day above 255
  // unspecified.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Refuses days the month lacks: 2023-02-29 passes the ranges above and fails here.
  if (!date.ok()) return {};
  const int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + kEpochDays;
  DateTime result;
  result.us_ = days * TimeSpan::kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute +
               second * TimeSpan::kMicrosPerSecond;
  return result;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  auto made = FromParts(year, month, day, hour, minute, second);
  if (!made) {
    char text[96];
    std::snprintf(text, sizeof text, "not a valid date and time: %d-%d-%d %d:%d:%d", year, month,
                  day, hour, minute, second);
    throw std::invalid_argument(text);
  }
  *this = *made;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, digits exactly where the form has them.
  constexpr std::string_view kForm = "0000-00-00T00:00:00";
  // Equal lengths keep text[i] in range throughout the loop and refuse trailing text.
  if (text.size() != kForm.size()) return {};
  for (size_t i = 0; i < kForm.size(); ++i) {
    const char c = text[i];
    if (kForm[i] == '0'   ? (c < '0' || c > '9')
        : kForm[i] == 'T' ? (c != 'T' && c != ' ')
                          : c != kForm[i])
      return {};
  }
  // Needs no digit check, as the loop above has made sure of them: "2024" builds up as 2, 20, 202,
  // 2024.
  auto number = [&](size_t at, size_t digits) {
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  return FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                   number(17, 2));
}

DateTime DateTime::Now() {
  Engine* engine = Engine::Current();
  AppClock* clock = engine ? engine->FindExtension<AppClock>() : nullptr;
  if (!clock || !clock->start) return SystemNow();
  // The difference from the stored reading counts only time since SetAppClock, not since the
  // engine began.
  const double elapsed = engine->Time().UnscaledTime() - clock->startSeconds;
  return *clock->start + TimeSpan::FromSeconds(elapsed);
}

int DateTime::Year() const { return static_cast<int>(CivilDate(us_).year()); }
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(CivilDate(us_).month()));
}
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(us_).day())); }
int DateTime::Hour() const {
  return static_cast<int>(us_ % TimeSpan::kMicrosPerDay / kMicrosPerHour);
}
int DateTime::Minute() const { return static_cast<int>(us_ % kMicrosPerHour / kMicrosPerMinute); }
int DateTime::Second() const {
  return static_cast<int>(us_ % kMicrosPerMinute / TimeSpan::kMicrosPerSecond);
}

DateTime DateTime::Date() const {
  DateTime result;
  result.us_ = us_ - us_ % TimeSpan::kMicrosPerDay;
  return result;
}

std::string DateTime::ToString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
  DateTime result;
  result.us_ = us_ + span.Microseconds();
  return result;
}

// Stores the date and the engine's reading together; a second call replaces both, so elapsed time
// counts from zero again.
void SetAppClock(Engine& engine, DateTime start) {
  AppClock& clock = engine.Extension<AppClock>();
  clock.start = start;
  clock.startSeconds = engine.Time().UnscaledTime();
}

}  // namespace rs
