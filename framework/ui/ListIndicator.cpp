/*
 * Keeps a row of dot images in step with a selected page. The dots come from Awake when they are
 * prepared in the scene, otherwise from Init, and one of the two must have supplied them before
 * Show can succeed. Move steps the selection and leaves the painting to Show.
 */
#include "framework/ui/ListIndicator.h"

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace rs {

void ListIndicator::Reflect(FieldList<ListIndicator>& f) {
  f.Field("UsePrepared", &ListIndicator::UsePrepared);
  f.Field("IndicatorObject", &ListIndicator::IndicatorObject);
  f.Field("selectedColor", &ListIndicator::selectedColor);
  f.Field("deselectedColor", &ListIndicator::deselectedColor);
}

void ListIndicator::Awake() {
  if (!UsePrepared) return;
  std::vector<Image*> images;
  GetGameObject().GetComponentsInChildren(images);
  indicatorImages.assign(images.begin(), images.end());
  listNum = static_cast<int>(indicatorImages.size());
}

void ListIndicator::Init(int count) {
  // Existing dots block a second run, so a later call with another count changes neither the dots
  // nor the page count.
  if (UsePrepared || !indicatorImages.empty()) return;
  GameObject* dot = IndicatorObject.Get();
  if (!dot) throw std::logic_error("ListIndicator: no IndicatorObject on " + Name());
  listNum = count;
  for (int i = 0; i < count; ++i) {
    GameObject& copy = GetEngine().Instantiate(*dot, &GetTransform());
    // Each copy is switched on explicitly, as the template may itself be inactive.
    copy.SetActive(true);
    indicatorImages.emplace_back(copy.GetComponentInChildren<Image>());
  }
  dot->SetActive(false);
}

void ListIndicator::Show(int index) {
  // Checked before anything changes, so a rejected index leaves the selection and the colours as
  // they were.
  if (index < 0 || index >= static_cast<int>(indicatorImages.size()))
    throw std::out_of_range("ListIndicator::Show: dot " + std::to_string(index) + " of " +
                            std::to_string(indicatorImages.size()));
  selectedIndex = index;
  for (auto& dot : indicatorImages)
    if (Image* image = dot.Get()) image->SetColor(deselectedColor);
  if (Image* image = indicatorImages[static_cast<size_t>(index)].Get())
    image->SetColor(selectedColor);
}

void ListIndicator::Move(bool right) {
  // With three dots and the last selected, moving right gives 3, which equals the count, so the
  // selection stays at 2; moving left from 0 gives -1 and stays at 0.
  const int next = selectedIndex + (right ? 1 : -1);
  if (next == listNum) {
    selectedIndex = listNum - 1;
  } else if (next == -1) {
    selectedIndex = 0;
  } else {
    Show(next);
  }
}

}  // namespace rs
