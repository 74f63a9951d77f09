#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/houseads/HouseAdNativeData.h"

namespace rs {

/// The catalogue's data file: lines of tab-separated columns. Line 0 holds the video folder in
/// column 1, line 1 is a free header, then the boost entries up to a line whose column 1 is
/// empty, then the normal entries up to the next such line or the end of the text. An entry line
/// has at least eight columns: a free label, package name, store link, iOS identifier, iOS store
/// link, video name, game name and description. docs/houseads.md describes the format.
class HouseAdCatalogue {
 public:
  /// Prefix that completes a package name given without a full stop.
  static constexpr std::string_view kPackagePrefix = "com.kestrivane.";
  /// Columns an entry line must have; later ones are ignored.
  static constexpr size_t kEntryColumns = 8;

  /// Answers whether the app with this (completed) package name is installed.
  using InstalledQuery = std::function<bool(const std::string& packageName)>;

  /// What one parse did. A parse that fails keeps the entries it appended before the bad line;
  /// the flag of the section it failed in is not given.
  struct Result {
    bool ok = false;
    /// The bad line, counted from 0, and what is wrong with it; meaningful when !ok.
    size_t failedLine = 0;
    std::string error;
    /// Line 0 was read.
    bool videoFolderRead = false;
    std::string videoFolderUrl;
    /// Each section was read to its end, and whether it added an entry that is not installed.
    bool boostRead = false;
    bool haveToShowBoost = false;
    bool normalRead = false;
    bool haveToShowNormal = false;
  };

  /// Parses `text`, appending each section's entries to `boost` and `normal` in file order
  /// (nothing is removed from them). Every CR LF pair counts as one line feed; a line feed that
  /// ends the text closes the last line instead of opening an empty one. No value is trimmed.
  /// `storePrefix` followed by the package name is the store link of an entry whose link column
  /// holds no "http". Never throws for any text; `isInstalled` is asked once per entry.
  static Result Parse(std::string_view text, std::string_view storePrefix,
                      const InstalledQuery& isInstalled, std::vector<HouseAdNativeData>& boost,
                      std::vector<HouseAdNativeData>& normal);
};

}  // namespace rs
