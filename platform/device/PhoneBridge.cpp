/*
 * Answers phone queries from a per-engine BridgeState, which the setters fill and the getters read
 * through Answers. A locale that was set wins over the environment. DefaultCountry passes the
 * resulting locale name to CountryOf, which works on the text alone, as LocaleFromLanguageTag
 * does.
 */
#include "platform/device/PhoneBridge.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/core/ServiceState.h"

namespace rs {

namespace {

constexpr size_t kScriptLength = 4;

struct BridgeState {
  std::vector<std::string> installedPackages;
  std::optional<std::string> locale;
};

using BridgeService = ServiceState<BridgeState>;

const BridgeState& Answers(const char* call) {
  // Static because a reference to it may be returned and must outlive the call.
  static const BridgeState none;
  return BridgeService::Read(call, none);
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C";
}

}  // namespace

bool PhoneBridge::IsPackageInstalled(std::string_view packageName) {
  const auto& packages = Answers("PhoneBridge::IsPackageInstalled").installedPackages;
  return std::find(packages.begin(), packages.end(), packageName) != packages.end();
}

const std::vector<std::string>& PhoneBridge::InstalledPackages() {
  return Answers("PhoneBridge::InstalledPackages").installedPackages;
}

void PhoneBridge::SetInstalledPackages(std::vector<std::string> packages) {
  BridgeService::Assign("PhoneBridge::SetInstalledPackages",
                        [&](BridgeState& state) { state.installedPackages = packages; });
}

std::string PhoneBridge::DefaultLocale() {
  const auto& locale = Answers("PhoneBridge::DefaultLocale").locale;
  return locale ? *locale : EnvironmentLocale();
}

void PhoneBridge::SetDefaultLocale(std::optional<std::string> locale) {
  BridgeService::Assign("PhoneBridge::SetDefaultLocale",
                        [&](BridgeState& state) { state.locale = locale; });
}

std::string PhoneBridge::LocaleFromLanguageTag(std::string_view tag) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  };
  // The length limit and character set are checked before the text is copied into a locale name.
  if (tag.empty() || tag.size() > kMaxLanguageTag || !std::all_of(tag.begin(), tag.end(), allowed))
    return "C";
  std::string locale(tag);
  std::replace(locale.begin(), locale.end(), '-', '_');
  return locale;
}

std::string PhoneBridge::DefaultCountry() { return CountryOf(DefaultLocale()); }

std::string PhoneBridge::CountryOf(std::string_view locale) {
  // The codeset must go first: the hyphen in "C.UTF-8" would otherwise pass for a separator and
  // give the country "8".
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t separator = locale.find_first_of("_-");
  if (separator == std::string_view::npos) return {};
  std::string_view part = locale.substr(separator + 1);
  // A four-letter script may stand between language and territory ("sr_Latn_RS", "zh_Hant").
  separator = part.find_first_of("_-");
  // For "sr_Latn_RS" this skips "Latn" and leaves "RS"; for "zh_Hant" nothing follows the script,
  // so the country is empty.
  if (part.substr(0, separator).size() == kScriptLength)
    part = separator == std::string_view::npos ? std::string_view{} : part.substr(separator + 1);
  // Drops a variant after the territory: "ca_ES_VALENCIA" gives "ES".
  std::string country(part.substr(0, part.find_first_of("_-")));
  for (char& c : country)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return country;
}

void PhoneBridge::SetWifiEnabled(bool) {}

}  // namespace rs
