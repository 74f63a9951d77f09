#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace rs::uitest {

/// Placement of a test element in its parent.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
};

/// An engine with one screen-space canvas scaled for a 1080x1920 reference, on a screen of the
/// given size (restored to the default afterwards).
class UiScene {
 public:
  explicit UiScene(int width = 1080, int height = 1920) {
    Screen::SetSize(width, height);
    canvasObject = &engine.CreateObject("Canvas");
    canvasRect = &RectTransform::Require(*canvasObject);
    canvas = &canvasObject->AddComponent<Canvas>();
    scaler = &canvasObject->AddComponent<CanvasScaler>();
  }
  ~UiScene() { Screen::SetSize(1080, 1920); }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  /// A new element below `parent` (the canvas when null) placed as given.
  RectTransform& Element(const std::string& name, const Placement& p = {},
                         RectTransform* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent ? parent : canvasRect);
    RectTransform& rect = RectTransform::Require(object);
    rect.SetAnchorMin(p.anchorMin);
    rect.SetAnchorMax(p.anchorMax);
    rect.SetPivot(p.pivot);
    rect.SetSizeDelta(p.sizeDelta);
    rect.SetAnchoredPosition(p.anchoredPosition);
    return rect;
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

/// The element's drawn rectangle in screen pixels: bottom-left and top-right corners.
inline std::pair<Vector2, Vector2> ScreenBox(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  return {Vector2(corners[0]), Vector2(corners[2])};
}

inline void ExpectNear(Vector2 actual, Vector2 expected, const char* what,
                       float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace rs::uitest
