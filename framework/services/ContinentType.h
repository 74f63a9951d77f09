#pragma once

namespace rs {

/// The continents a game may group countries by.
enum class ContinentType : int {
  None = 0,
  America = 1,
  Asia = 2,
  Africa = 3,
  Oseania = 4,
  Europe = 5,
  Count = 6,
};

}  // namespace rs
