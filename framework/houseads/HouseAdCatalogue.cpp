#include "framework/houseads/HouseAdCatalogue.h"

#include <array>
#include <utility>

namespace rs {
namespace {

/// Walks the text line by line: a line ends at a line feed, which takes one carriage return
/// before it along (a CR LF pair is one line feed); a lone carriage return stays in its line.
/// A text ending with a line feed has no empty line after it.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  /// The next line and its number (from 0), or false at the end of the text.
  bool Next(std::string_view& line, size_t& index) {
    if (done_) return false;
    index = index_++;
    const size_t feed = text_.find('\n', pos_);
    if (feed == std::string_view::npos) {
      line = text_.substr(pos_);
      done_ = true;
      return true;
    }
    line = text_.substr(pos_, feed - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = feed + 1;
    done_ = pos_ == text_.size();
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t index_ = 0;
  bool done_ = false;
};

/// The first columns of a line, cut at tabs, and whether it has as many as an entry needs.
struct Columns {
  static constexpr size_t kWanted = HouseAdCatalogue::kEntryColumns;
  std::array<std::string_view, kWanted> column{};
  /// Columns found, counting no further than kWanted.
  size_t count = 0;

  explicit Columns(std::string_view line) {
    size_t start = 0;
    while (count < kWanted) {
      const size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) {
        column[count++] = line.substr(start);
        break;
      }
      column[count++] = line.substr(start, tab - start);
      start = tab + 1;
    }
  }
};

std::string Where(size_t index) { return "line " + std::to_string(index + 1) + ": "; }

/// Fills `data` from an entry line's columns, completing the package name and store link.
void FillEntry(HouseAdNativeData& data, const Columns& c, std::string_view storePrefix,
               const HouseAdCatalogue::InstalledQuery& isInstalled) {
  const std::string_view package = c.column[1];
  if (package.find('.') == std::string_view::npos) {
    data.androidPackageName.reserve(HouseAdCatalogue::kPackagePrefix.size() + package.size());
    data.androidPackageName.append(HouseAdCatalogue::kPackagePrefix).append(package);
  } else {
    data.androidPackageName.assign(package);
  }
  const std::string_view link = c.column[2];
  if (link.find("http") == std::string_view::npos) {
    data.androidStoreLink.reserve(storePrefix.size() + data.androidPackageName.size());
    data.androidStoreLink.append(storePrefix).append(data.androidPackageName);
  } else {
    data.androidStoreLink.assign(link);
  }
  data.iosPackageName.assign(c.column[3]);
  data.iosStoreLink.assign(c.column[4]);
  data.videoFileName.assign(c.column[5]);
  data.gameName.assign(c.column[6]);
  data.contents.assign(c.column[7]);
  data.installed = isInstalled && isInstalled(data.androidPackageName);
}

/// Reads entry lines into `list` up to a line whose column 1 is empty (consumed) or the end of
/// the text, and tells whether an entry it added is not installed. Returns false with the fault
/// in `result` at a bad line.
bool ReadSection(LineCursor& lines, std::string_view storePrefix,
                 const HouseAdCatalogue::InstalledQuery& isInstalled,
                 std::vector<HouseAdNativeData>& list, bool& haveToShow,
                 HouseAdCatalogue::Result& result) {
  bool anyToShow = false;
  std::string_view line;
  size_t index = 0;
  while (lines.Next(line, index)) {
    const Columns columns(line);
    if (columns.count < 2) {
      result.failedLine = index;
      result.error = Where(index) + "no tab";
      return false;
    }
    if (columns.column[1].empty()) break;
    if (columns.count < Columns::kWanted) {
      result.failedLine = index;
      result.error = Where(index) + std::to_string(columns.count) + " columns, an entry needs " +
                     std::to_string(Columns::kWanted);
      return false;
    }
    FillEntry(list.emplace_back(), columns, storePrefix, isInstalled);
    anyToShow = anyToShow || !list.back().installed;
  }
  haveToShow = anyToShow;
  return true;
}

/// Entry lines of the two sections, counted ahead so that each list grows once: lines up to the
/// first whose column 1 is empty, then up to the next. A line without a tab ends the count
/// (the parse fails there).
std::pair<size_t, size_t> CountEntries(LineCursor lines) {
  size_t counts[2] = {0, 0};
  std::string_view line;
  size_t index = 0;
  for (size_t& count : counts)
    while (lines.Next(line, index)) {
      const size_t tab = line.find('\t');
      if (tab == std::string_view::npos) return {counts[0], counts[1]};
      if (tab + 1 == line.size() || line[tab + 1] == '\t') break;
      ++count;
    }
  return {counts[0], counts[1]};
}

}  // namespace

HouseAdCatalogue::Result HouseAdCatalogue::Parse(std::string_view text,
                                                 std::string_view storePrefix,
                                                 const InstalledQuery& isInstalled,
                                                 std::vector<HouseAdNativeData>& boost,
                                                 std::vector<HouseAdNativeData>& normal) {
  Result result;
  LineCursor lines(text);
  std::string_view line;
  size_t index = 0;
  lines.Next(line, index);  // a text always has line 0, empty or not
  const Columns head(line);
  if (head.count < 2) {
    result.error = Where(0) + "no tab before the video folder";
    return result;
  }
  result.videoFolderRead = true;
  result.videoFolderUrl.assign(head.column[1]);
  lines.Next(line, index);  // the header line is never read

  const auto [boostLines, normalLines] = CountEntries(lines);
  boost.reserve(boost.size() + boostLines);
  normal.reserve(normal.size() + normalLines);
  if (!ReadSection(lines, storePrefix, isInstalled, boost, result.haveToShowBoost, result))
    return result;
  result.boostRead = true;
  if (!ReadSection(lines, storePrefix, isInstalled, normal, result.haveToShowNormal, result))
    return result;
  result.normalRead = true;
  result.ok = true;
  return result;
}

}  // namespace rs
