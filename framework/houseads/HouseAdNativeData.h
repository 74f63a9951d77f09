#pragma once

#include <string>

namespace rs {

/// One advertised app of the cross-promotion catalogue, as one line of the data file gives it:
/// a plain value, copied into the manager's lists.
struct HouseAdNativeData {
  /// Android package name, completed with the maker's prefix when the file gives it short.
  std::string androidPackageName;
  /// The app's page in the Android store; the store's page of the package when the file gives
  /// none that is a web address.
  std::string androidStoreLink;
  /// iOS identifier and store page, kept as written (nothing on this platform reads them).
  std::string iosPackageName;
  std::string iosStoreLink;
  /// The promotion video: a name below the catalogue's video folder, or a full web address.
  std::string videoFileName;
  /// Title and description shown in the panel.
  std::string gameName;
  std::string contents;
  /// The app was found installed on the device when the catalogue was parsed.
  bool installed = false;

  bool operator==(const HouseAdNativeData&) const = default;
};

}  // namespace rs
