#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

/// A country code that the region tables do not know, or a locale that names no country.
class RegionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The culture and region tables (ICU underneath): English country names by ISO 3166 code and
/// the cultures the tables know.
class Region {
 public:
  Region() = delete;

  /// The English name of the country with the two-letter code `code` ("US": "United States",
  /// "RE": "Réunion"), in UTF-8; letters in either case. Throws RegionError when the code names
  /// no country the tables know (empty, "ZZ", "001", "XX").
  static std::string EnglishName(std::string_view code);
  /// The English country name of each specific culture (one with a country: "en_US", not "en"),
  /// in the tables' order; a country shared by several cultures appears once for each.
  static std::vector<std::string> SpecificCultureEnglishNames();
};

/// Culture-aware string comparison.
class Culture {
 public:
  Culture() = delete;

  /// True when `a` and `b` (UTF-8) are equal under the collation of `locale` (a POSIX locale
  /// name; an unknown one uses the root collation), telling case apart but ignoring accents and
  /// other non-spacing marks: "Réunion" equals "Reunion", "reunion" does not.
  static bool EqualIgnoringNonSpace(std::string_view a, std::string_view b,
                                    std::string_view locale);
};

}  // namespace rs
