// Cross-promotion data files: parsed into the two lists as the manager does. Any text must
// parse or fail at a line without crashing, and every entry it yields must hold the completed
// package name and store link the format promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/houseads/HouseAdCatalogue.h"

namespace {

constexpr std::string_view kPrefix = "https://store.example/details?id=";

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<rs::HouseAdNativeData> boost, normal;
  size_t asked = 0;
  const auto result = rs::HouseAdCatalogue::Parse(
      text, kPrefix,
      [&](const std::string& package) { return (++asked + package.size()) % 3 == 0; }, boost,
      normal);
  Require(asked == boost.size() + normal.size());
  Require(result.ok == result.normalRead);
  Require(!result.normalRead || result.boostRead);
  Require(result.ok || !result.error.empty());
  Require(normal.empty() || result.boostRead);
  for (const auto* list : {&boost, &normal})
    for (const rs::HouseAdNativeData& entry : *list) {
      Require(entry.androidPackageName.find('.') != std::string::npos);
      Require(entry.androidStoreLink.find("http") != std::string::npos);
      Require(entry.androidPackageName.find('\n') == std::string::npos);
      Require(entry.contents.find('\t') == std::string::npos);
    }
  return 0;
}
