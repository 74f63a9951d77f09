#pragma once

#include <string_view>

namespace rs {

/// Culture-aware comparison of UTF-8 texts under the device's current locale (from the
/// environment: LC_ALL, LC_COLLATE, LANG), through ICU's collation.
class CultureCompare {
 public:
  CultureCompare() = delete;

  /// True when the two texts are equal under the current locale's collation, case-sensitive but
  /// ignoring non-spacing marks, so "Réunion" equals "Reunion" and not "reunion". Ill-formed UTF-8
  /// compares as replacement characters; without a collator the bytes are compared.
  static bool EqualsIgnoringNonSpace(std::string_view a, std::string_view b);
};

}  // namespace rs
