/*
 * Looks up country names and compares texts through ICU. Both Region methods let a code through
 * only when IsCountry accepts it and then take its English name from DisplayCountry; a bad code
 * makes EnglishName throw, while the culture list skips it. Culture builds a collator for each
 * comparison and compares bytes if it cannot set one up.
 */
#include "platform/device/Region.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/region.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <memory>

namespace rs {

namespace {

// The longest region code a locale id holds ("US", "419").
constexpr int kMaxRegionCode = ULOC_COUNTRY_CAPACITY;

// ICU may resolve an alias to another region, so the returned region's own code must equal the one
// asked for. The territory type leaves out groupings such as "001", the world.
bool IsCountry(const char* code) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Region* region = icu::Region::getInstance(code, status);
  return U_SUCCESS(status) && region && region->getType() == URGN_TERRITORY &&
         std::string_view(region->getRegionCode()) == code;
}

std::string DisplayCountry(const char* code) {
  icu::UnicodeString name;
  icu::Locale("", code).getDisplayCountry(icu::Locale::getEnglish(), name);
  std::string utf8;
  name.toUTF8String(utf8);
  return utf8;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "en_US.UTF-8@euro" to "en_US": ICU reads the language, script and territory.
std::string IcuLocaleId(std::string_view posix) {
  return std::string(posix.substr(0, posix.find_first_of(".@")));
}

}  // namespace

std::string Region::EnglishName(std::string_view code) {
  const std::string upper = Upper(code);
  // The length test refuses numeric area codes such as "419" before ICU is asked.
  if (upper.size() != 2 || !IsCountry(upper.c_str()))
    throw RegionError("\"" + std::string(code) + "\" is not a country code the region tables know");
  return DisplayCountry(upper.c_str());
}

std::vector<std::string> Region::SpecificCultureEnglishNames() {
  std::vector<std::string> names;
  const int32_t count = uloc_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    // The extra zeroed byte keeps the code terminated even when ICU fills the whole capacity it is
    // told of.
    char country[kMaxRegionCode + 1] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getCountry(uloc_getAvailable(i), country, kMaxRegionCode, &status);
    // A language-only locale such as "en" has an empty country, and "en_001" names no territory;
    // both are passed over.
    if (U_FAILURE(status) || country[0] == '\0' || !IsCountry(country)) continue;
    names.push_back(DisplayCountry(country));
  }
  return names;
}

bool Culture::EqualIgnoringNonSpace(std::string_view a, std::string_view b,
                                    std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale(IcuLocaleId(locale).c_str()), status));
  if (U_FAILURE(status) || !collator) return a == b;
  // Base letters decide; the case level keeps "R" and "r" apart, accents are ignored.
  collator->setStrength(icu::Collator::PRIMARY);
  collator->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
  if (U_FAILURE(status)) return a == b;
  const UCollationResult result =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  // A failure during the comparison itself counts as not equal, unlike a failed set-up.
  return U_SUCCESS(status) && result == UCOL_EQUAL;
}

}  // namespace rs
