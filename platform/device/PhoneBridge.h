#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

/// The services a phone answers through its Java runtime, with their desktop stand-ins: the
/// installed packages come from a setting (the runner's --installed-packages), the default
/// locale from the environment (LC_ALL, then LANG) unless set, and switching wifi does nothing.
/// Each engine has its own answers (a preview may stand for another phone); what is set while
/// one engine or none is alive is also where engines made later start. Tests set the answers
/// they need.
class PhoneBridge {
 public:
  PhoneBridge() = delete;

  /// True when `packageName` is one of the installed packages; never fails.
  static bool IsPackageInstalled(std::string_view packageName);
  /// The packages reported as installed (none until set).
  static const std::vector<std::string>& InstalledPackages();
  static void SetInstalledPackages(std::vector<std::string> packages);

  /// The default locale as a POSIX locale name ("en_US.UTF-8"): the one set, else LC_ALL, else
  /// LANG, else "C".
  static std::string DefaultLocale();
  /// Sets the locale reported; nullopt goes back to the environment.
  static void SetDefaultLocale(std::optional<std::string> locale);
  /// The country part of DefaultLocale() ("US" for "en_US.UTF-8"), upper-cased; empty when the
  /// locale names none ("C", "POSIX", "en").
  static std::string DefaultCountry();
  /// The POSIX locale name for a BCP 47 language tag, as a browser reports it ("en-US" gives
  /// "en_US", "zh-Hant-TW" gives "zh_Hant_TW", which CountryOf reads as "TW"); "C" for a tag that
  /// is empty, longer than kMaxLanguageTag or holds anything but letters, digits and "-".
  static std::string LocaleFromLanguageTag(std::string_view tag);
  static constexpr size_t kMaxLanguageTag = 35;
  /// The country part of a POSIX locale name `language[_territory][.codeset][@modifier]`,
  /// upper-cased; empty when there is none.
  static std::string CountryOf(std::string_view locale);

  /// Switches wifi on or off. A desktop cannot be told to: the request changes nothing.
  static void SetWifiEnabled(bool enabled);
};

}  // namespace rs
