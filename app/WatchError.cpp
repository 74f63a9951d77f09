#include "app/WatchError.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

constexpr const char* kBannerName = "WatchError";
constexpr int kOverEverything = 32767;
constexpr float kBannerHeight = 160;
constexpr float kMargin = 24;

RectTransform& Stretch(GameObject& object, Vector2 anchorMin, Vector2 anchorMax) {
  RectTransform& rect = RectTransform::Require(object);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  return rect;
}

}  // namespace

void ShowWatchError(Engine& engine, const std::string& line) {
  if (GameObject* earlier = engine.Find(kBannerName)) engine.DestroyImmediate(*earlier);
  GameObject& banner = engine.CreateObject(kBannerName);
  RectTransform::Require(banner);
  banner.AddComponent<Canvas>().SetSortingOrder(kOverEverything);

  GameObject& strip = engine.CreateObject("Strip", &banner.GetTransform());
  RectTransform& stripRect = Stretch(strip, {0, 1}, {1, 1});
  stripRect.SetPivot({0.5f, 1});
  stripRect.SetSizeDelta({0, kBannerHeight});
  strip.AddComponent<Image>().SetColor({0.55f, 0.05f, 0.05f, 0.92f});

  GameObject& label = engine.CreateObject("Message", &strip.GetTransform());
  RectTransform& labelRect = Stretch(label, {0, 0}, {1, 1});
  labelRect.SetOffsetMin({kMargin, kMargin});
  labelRect.SetOffsetMax({-kMargin, -kMargin});
  Text& text = label.AddComponent<Text>();
  text.SetFont(Font::System("DejaVuSans"));
  text.SetFontSize(30);
  text.SetColor({1, 1, 1, 1});
  text.SetAlignment(TextAnchor::MiddleLeft);
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(12);
  text.SetResizeTextMaxSize(30);
  text.SetText(line);
}

}  // namespace rs
