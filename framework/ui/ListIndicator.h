#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace rs {

class Image;

/// The page dots of a paged list: one dot per page, the current one painted `selectedColor`
/// and the others `deselectedColor`. The dots are either prepared in the scene (`UsePrepared`:
/// the active images on the indicator and below) or made by Init from `IndicatorObject`.
class ListIndicator : public Component {
 public:
  /// Makes `listNum` dots as copies of IndicatorObject below the indicator and hides
  /// IndicatorObject itself; does nothing with prepared dots or when dots exist already.
  void Init(int listNum);
  /// Selects dot `index` and repaints every dot; throws std::out_of_range outside the dots.
  void Show(int index);
  /// Selects the next (right) or previous dot; past either end the selection stays on the end
  /// dot without repainting.
  void Move(bool right);

  /// The selected dot and the number of pages.
  int SelectedIndex() const { return selectedIndex; }
  int ListNum() const { return listNum; }
  /// The dots, in order.
  const std::vector<Handle<Image>>& IndicatorImages() const { return indicatorImages; }

  /// With UsePrepared, takes the active images on the indicator and below as the dots.
  void Awake() override;

  /// Editor fields: UsePrepared, IndicatorObject, selectedColor, deselectedColor.
  static void Reflect(FieldList<ListIndicator>& f);

  bool UsePrepared = false;
  Handle<GameObject> IndicatorObject;
  Color selectedColor = Color::White();
  Color deselectedColor{1, 1, 1, 0.5f};

 private:
  int listNum = 0;
  std::vector<Handle<Image>> indicatorImages;
  int selectedIndex = 0;
};

}  // namespace rs
