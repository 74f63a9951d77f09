#pragma once

#include <optional>
#include <span>

#include "framework/houseads/HouseAdNativeData.h"

namespace rs {

/// What the preferences keep of the panels' rotation: the entry last chosen, the showings
/// since and whether it was clicked.
struct HouseAdRotationState {
  int index = 0;
  int showNum = 0;
  bool clicked = false;

  bool operator==(const HouseAdRotationState&) const = default;
};

/// The rotation's answer: the entry to show and, when it is a new choice, the state to store.
struct HouseAdRotationChoice {
  int index = 0;
  std::optional<HouseAdRotationState> store;

  bool operator==(const HouseAdRotationChoice&) const = default;
};

/// Picks the entry of `list` a panel shows, given the stored rotation. The rotation moves on
/// once the entry was shown `defaultShowNum` times, or `clickedShowNum` times once clicked: to
/// (index + 1) mod size, which also brings an index the list outgrew back inside it, then on to
/// the first app from there that is not installed. Not due, an index outside the list (the list
/// got shorter or switched) starts over at the first app that is not installed. A move stores
/// the new index with no showings and no click. After a whole round of installed apps the
/// starting entry is kept. An empty list gives index 0 and stores nothing.
HouseAdRotationChoice ChooseHouseAdEntry(std::span<const HouseAdNativeData> list,
                                         const HouseAdRotationState& stored, int defaultShowNum,
                                         int clickedShowNum);

}  // namespace rs
