#include "framework/services/DataManager.h"

// DataManager: packaged texts, file names of web addresses and catalogue date stamps.

#include <filesystem>
#include <system_error>

#include "framework/services/DataManagerShared.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/TextAsset.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

using detail::Quote;

/// The two-digit number at `at`, or -1 when the two characters are not ASCII digits.
int TwoDigits(std::string_view text, size_t at) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (at + 2 > text.size() || !digit(text[at]) || !digit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

/// The four-digit year of a two-digit one: the invariant calendar's window that ends in 2049.
int FourDigitYear(int twoDigitYear) {
  constexpr int kTwoDigitYearMax = 2049;
  constexpr int kCentury = kTwoDigitYearMax / 100 * 100;
  return twoDigitYear <= kTwoDigitYearMax % 100 ? kCentury + twoDigitYear
                                                : kCentury - 100 + twoDigitYear;
}

/// "yy.MM.dd" (hour 0) or, with `withHour`, "yy.MM.dd.HH" exactly; nothing when it does not match.
std::optional<DateTime> ParseDateStamp(std::string_view field, bool withHour) {
  const size_t length = withHour ? 11 : 8;
  if (field.size() != length) return {};
  for (size_t dot = 2; dot < length; dot += 3)
    if (field[dot] != '.') return {};
  const int year = TwoDigits(field, 0);
  const int month = TwoDigits(field, 3);
  const int day = TwoDigits(field, 6);
  const int hour = withHour ? TwoDigits(field, 9) : 0;
  if (year < 0 || month < 0 || day < 0 || hour < 0) return {};
  return DateTime::FromParts(FourDigitYear(year), month, day, hour);
}

}  // namespace

std::string DataManager::GetStringFromLocalText(const std::string& fileName) {
  // A resource is named without its extension; the file may carry ".txt".
  const fs::path folder = fs::path(Application::DataPath()) / "Data";
  std::shared_ptr<TextAsset> asset;
  for (const fs::path& file : {folder / fileName, folder / (fileName + ".txt")}) {
    std::error_code error;
    std::string failure;
    if (fs::is_regular_file(file, error) && (asset = TextAsset::LoadFile(file.string(), failure)))
      break;
  }
  if (!asset) {
    Log::Error(fileName + " : 파일 없음.");
    return {};
  }
  if (asset->Text().empty()) {
    Log::Error(fileName + " : 내용 없음.");
    return {};
  }
  return asset->Text();
}

std::string DataManager::GetFileNameFromUrl(std::string_view url) {
  const size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

DateTime DataManager::GetDateTime(std::string_view text) {
  // Only the first line matters, so a CR LF pair ends it as a lone LF would.
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r' && line.size() < text.size() &&
      text[line.size()] == '\n')
    line.remove_suffix(1);
  const std::string_view field = line.substr(0, line.find('\t'));
  const bool threeParts = std::count(field.begin(), field.end(), '.') == 2;
  if (std::optional<DateTime> date = ParseDateStamp(field, !threeParts)) return *date;
  throw FormatError("date stamp " + Quote(field) + " is not a date in the form " +
                    (threeParts ? "yy.MM.dd" : "yy.MM.dd.HH"));
}

}  // namespace rs
