#include "platform/device/CultureCompare.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

namespace rs {

namespace {

/// The current locale's collator at primary strength with the case level on: base letters and
/// case count, accents do not. Built once; null when ICU cannot make one.
const icu::Collator* AccentBlindCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(), status));
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    made->setStrength(icu::Collator::PRIMARY);
    made->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    return made;
  }();
  return collator.get();
}

}  // namespace

bool CultureCompare::EqualsIgnoringNonSpace(std::string_view a, std::string_view b) {
  const icu::Collator* collator = AccentBlindCollator();
  if (!collator) return a == b;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a == b;
  return result == UCOL_EQUAL;
}

}  // namespace rs
