// Catalogue date stamps: any text either gives a date that reads back as its first field
// ("yy.MM.dd" or "yy.MM.dd.HH", two digits each) or fails with FormatError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/services/DataManager.h"

namespace {

/// The stamp a date would be written as, with or without its hour.
std::string Stamp(const rs::DateTime& date, bool withHour) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", date.Year() % 100, date.Month(), date.Day());
  std::string stamp = text;
  if (withHour) {
    std::snprintf(text, sizeof text, ".%02d", date.Hour());
    stamp += text;
  }
  return stamp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rs::DateTime date;
  try {
    date = rs::DataManager::GetDateTime(text);
  } catch (const rs::FormatError&) {
    return 0;
  }
  // The first field of the first line, a CR LF pair ending it like a line feed.
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.size() < text.size() && line.ends_with('\r')) line.remove_suffix(1);
  const std::string_view field = line.substr(0, line.find('\t'));
  const bool withHour = field.size() == 11;
  if (Stamp(date, withHour) != field || date.Minute() != 0 || date.Second() != 0 ||
      (!withHour && date.Hour() != 0) || date.Year() < 1950 || date.Year() > 2049)
    std::abort();
  return 0;
}
