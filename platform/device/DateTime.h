#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

class Engine;

/// A signed length of time in microseconds.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromMicroseconds(int64_t us) { return TimeSpan(us); }
  static TimeSpan FromSeconds(double seconds);
  static constexpr TimeSpan FromDays(int64_t days) { return TimeSpan(days * kMicrosPerDay); }

  /// Whole days, rounded toward zero (36 hours is 1 day, -36 hours is -1).
  constexpr int64_t Days() const { return us_ / kMicrosPerDay; }
  double TotalDays() const { return static_cast<double>(us_) / kMicrosPerDay; }
  double TotalSeconds() const { return static_cast<double>(us_) / kMicrosPerSecond; }
  constexpr int64_t Microseconds() const { return us_; }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(us_ + other.us_); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(us_ - other.us_); }

  static constexpr int64_t kMicrosPerSecond = 1'000'000;
  static constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

 private:
  constexpr explicit TimeSpan(int64_t us) : us_(us) {}
  int64_t us_ = 0;
};

/// A calendar date and time of day in local time, years 1 to 9999, to the microsecond. Local
/// times are compared and subtracted as written, without time-zone shifts.
class DateTime {
 public:
  /// 1 January of year 1, 00:00:00.
  constexpr DateTime() = default;
  /// The given date and time; throws std::invalid_argument naming the parts when they do not
  /// form one (month 13, 30 February, hour 24, ...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  /// The date and time the parts form, or nothing when they form none.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);
  /// Reads "YYYY-MM-DDTHH:MM:SS" exactly (the T may also be a space); nothing when the text is
  /// not a valid date and time in that form.
  static std::optional<DateTime> Parse(std::string_view text);

  /// The app's clock: the running engine's date source (see SetAppClock), else the system's
  /// local time.
  static DateTime Now();
  /// Today at midnight on the app's clock.
  static DateTime Today() { return Now().Date(); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  /// The same day at 00:00:00.
  DateTime Date() const;
  /// "YYYY-MM-DDTHH:MM:SS".
  std::string ToString() const;

  constexpr auto operator<=>(const DateTime&) const = default;
  DateTime operator+(TimeSpan span) const;
  TimeSpan operator-(DateTime other) const { return TimeSpan::FromMicroseconds(us_ - other.us_); }

 private:
  /// Microseconds since 0001-01-01T00:00:00.
  int64_t us_ = 0;
};

/// Starts the engine's date source at `start`: from then on DateTime::Now() is `start` plus the
/// real (unscaled) time the engine's frames have advanced since this call, so a paused game
/// (time scale 0) still sees the days pass and a headless run at a fixed delta reads the same
/// dates every time. Without this call an engine reads the system's clock.
void SetAppClock(Engine& engine, DateTime start);

}  // namespace rs
