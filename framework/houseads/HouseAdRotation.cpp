#include "framework/houseads/HouseAdRotation.h"

namespace rs {
namespace {

/// The first index from `from` on, wrapping, whose app is not installed; after a whole round
/// of installed apps, `from` itself.
int NotInstalledFrom(std::span<const HouseAdNativeData> list, int from) {
  const int count = static_cast<int>(list.size());
  int i = from;
  for (int tried = 0; tried < count && list[i].installed; ++tried) i = (i + 1) % count;
  return list[i].installed ? from : i;
}

/// (index + 1) mod count, in [0, count) for any stored index.
int After(int index, int count) {
  const long long next = (static_cast<long long>(index) + 1) % count;
  return static_cast<int>(next < 0 ? next + count : next);
}

}  // namespace

HouseAdRotationChoice ChooseHouseAdEntry(std::span<const HouseAdNativeData> list,
                                         const HouseAdRotationState& stored, int defaultShowNum,
                                         int clickedShowNum) {
  if (list.empty()) return {};
  const int count = static_cast<int>(list.size());
  const bool due = stored.showNum >= (stored.clicked ? clickedShowNum : defaultShowNum);
  int i = stored.index;
  if (due)
    i = NotInstalledFrom(list, After(stored.index, count));
  else if (i < 0 || i >= count)
    i = NotInstalledFrom(list, 0);
  if (!due && i == stored.index) return {i, std::nullopt};
  return {i, HouseAdRotationState{i, 0, false}};
}

}  // namespace rs
