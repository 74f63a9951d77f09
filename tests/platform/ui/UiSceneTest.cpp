/*
 * Loads UI scenes written as JSON and checks that the components end up with the values the text
 * gave them. A fixture registers the component types and writes a small atlas to disk before each
 * test, because sprites and textures are named by asset path. One test loads a good scene and
 * reads the result back through getters, screen corners and the state that components pass to each
 * other. The other loads scenes with one bad field each and checks that the error names the file,
 * the component and the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiComponents.h"
#include "tests/platform/scene/SceneTestSupport.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

// The 2x2 PNG of the texture tests.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x13\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf"
    "\xc0\xf0\x1f\x0c\x81\x34\x08\x34\x00\x00\x49\x49\x09\x78\x28\xa0\xdb\x77\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82",
    76);

const char* const kScene = R"json({"format": 1, "objects": [{"name": "Canvas", "rect": {},
  "components": [{"type": "Canvas", "sortingOrder": 2},
                 {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize", "scaleFactor": 2}],
  "children": [
    {"name": "Icon", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "anchoredPosition": [10, 20], "sizeDelta": [30, 40]},
     "components": [
       {"type": "Image", "sprite": {"asset": "ui/atlas.json", "sprite": "Star"},
        "color": "#FF000080", "raycastTarget": false, "preserveAspect": true},
       {"type": "Shadow", "effectColor": [0, 0, 0, 1], "effectDistance": [2, -3],
        "useGraphicAlpha": false},
       {"type": "CanvasGroup", "alpha": 0.5}]},
    {"name": "Photo", "rect": {},
     "components": [{"type": "RawImage", "texture": {"asset": "ui/atlas.png"},
                     "uvRect": [0, 0, 0.5, 0.5]}]},
    {"name": "Label", "rect": {},
     "components": [{"type": "Text", "text": "H\u00e9llo", "font": "DejaVuSans-Bold", "fontSize": 20,
                     "fontStyle": "Italic", "alignment": "LowerRight",
                     "resizeTextForBestFit": true, "resizeTextMinSize": 8,
                     "resizeTextMaxSize": 30, "lineSpacing": 1.5,
                     "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
                     "color": "#00FF00"}]},
    {"name": "Ok", "rect": {},
     "components": [{"type": "Image"},
                    {"type": "Button", "interactable": false, "targetGraphic": {"ref": "Canvas/Ok"},
                     "normalColor": "#FFFFFF", "pressedColor": "#808080",
                     "disabledColor": "#00000080"}]},
    {"name": "Grid", "rect": {},
     "components": [{"type": "GridLayoutGroup", "cellSize": [10, 20], "spacing": [1, 2],
                     "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4},
                     "constraint": "FixedRowCount", "constraintCount": 3,
                     "startCorner": "LowerLeft", "startAxis": "Vertical",
                     "childAlignment": "LowerRight"}]}]}]})json";

// GoogleTest builds a new fixture for each test, so no scene, engine or file object is shared
// between the two.
class UiSceneTest : public testing::Test {
 protected:
  // Registration comes before any load, since the loader has to know the type names that the
  // scenes use.
  void SetUp() override {
    RegisterUiComponents();
    files.Write("assets/ui/atlas.png", kPng);
    // The sprite covers one pixel at (1, 1) of the 2x2 image. The texture is named relative to the
    // atlas's own folder, while scenes name the atlas relative to the assets folder.
    files.Write("assets/ui/atlas.json",
                R"({"texture": "atlas.png", "sprites": [{"name": "Star", "rect": [1, 1, 1, 1]}]})");
  }
  // Finds a component by its object's slash-separated path from the root. T can't be deduced, so
  // callers name it. Use it only for objects and components the loaded scene holds, as the result
  // is dereferenced.
  template <class T>
  T& Get(const char* path) {
    GameObject* object = engine.Find(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object->GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  // Declared before the engine and so destroyed after it: members go in reverse order.
  scenetest::SceneFiles files;
  Engine engine;
};

TEST_F(UiSceneTest, EveryUiComponentReadsItsEditorFields) {
  SceneLoader::Load(engine, files.Write("scene.json", kScene), files.Assets(), ApplySceneSettings);
  EXPECT_EQ(Get<Canvas>("Canvas").SortingOrder(), 2);
  EXPECT_EQ(Get<CanvasScaler>("Canvas").UiScaleMode(), ScaleMode::ConstantPixelSize);
  // The factor is written on the scaler but read from the canvas, so this also checks that the
  // scaler has applied it by the end of loading, with no engine step.
  EXPECT_FLOAT_EQ(Get<Canvas>("Canvas").ScaleFactor(), 2);

  auto& icon = *RectTransform::Of(engine.Find("Canvas/Icon")->GetTransform());
  // Anchors and pivot at (0, 0) make the box independent of the screen's size: (10, 20) * 2 = (20,
  // 40), and with the size added (10 + 30, 20 + 40) * 2 = (80, 120).
  ExpectNear(ScreenBox(icon).first, {20, 40}, "icon, scaled by 2");
  ExpectNear(ScreenBox(icon).second, {80, 120}, "icon, scaled by 2");
  Image& image = Get<Image>("Canvas/Icon");
  // ASSERT rather than EXPECT, because the next lines dereference the sprite.
  ASSERT_NE(image.GetSprite(), nullptr);
  EXPECT_EQ(image.GetSprite()->Name(), "Star");
  // Pixel 1 of 2 on both axes gives 1 / 2 = 0.5.
  EXPECT_EQ(image.GetSprite()->UvMin(), Vector2(0.5f, 0.5f));
  // The last hex pair is alpha: 0x80 = 128, so 128 / 255. The extra parentheses keep the macro
  // from splitting the braces at their commas.
  EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_FALSE(image.RaycastTarget());
  EXPECT_TRUE(image.PreserveAspect());
  Shadow& shadow = Get<Shadow>("Canvas/Icon");
  EXPECT_EQ(shadow.EffectColor(), Color::Black());
  EXPECT_EQ(shadow.EffectDistance(), Vector2(2, -3));
  EXPECT_FALSE(shadow.UseGraphicAlpha());
  // The alpha comes from the CanvasGroup on the same object and leaves out the image's own colour
  // alpha.
  EXPECT_FLOAT_EQ(image.GroupAlpha(), 0.5f);

  RawImage& photo = Get<RawImage>("Canvas/Photo");
  ASSERT_NE(photo.GetTexture(), nullptr);
  EXPECT_EQ(photo.GetTexture()->Width(), 2);
  EXPECT_EQ(photo.UvRect(), (Rect{0, 0, 0.5f, 0.5f}));

  Text& label = Get<Text>("Canvas/Label");
  // U+00E9 becomes two bytes in UTF-8, c3 a9.
  EXPECT_EQ(label.GetText(), "H\xc3\xa9llo");
  ASSERT_NE(label.GetFont(), nullptr);
  EXPECT_EQ(label.GetFont()->Name(), "DejaVuSans-Bold");
  EXPECT_EQ(label.FontSize(), 20);
  EXPECT_EQ(label.GetFontStyle(), FontStyle::Italic);
  EXPECT_EQ(label.Alignment(), TextAnchor::LowerRight);
  EXPECT_TRUE(label.ResizeTextForBestFit());
  EXPECT_EQ(label.ResizeTextMinSize(), 8);
  EXPECT_EQ(label.ResizeTextMaxSize(), 30);
  EXPECT_FLOAT_EQ(label.LineSpacing(), 1.5f);
  EXPECT_EQ(label.HorizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(label.VerticalOverflow(), VerticalWrapMode::Overflow);
  // Six hex digits carry no alpha, which then reads as 1.
  EXPECT_EQ(label.GetColor(), (Color{0, 1, 0, 1}));

  Button& ok = Get<Button>("Canvas/Ok");
  EXPECT_FALSE(ok.Interactable());
  // The reference names an object, and the button resolves it to the graphic on that object, here
  // its own Image.
  EXPECT_EQ(ok.TargetGraphic(), &Get<Image>("Canvas/Ok"));
  EXPECT_EQ(ok.PressedColor(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  // A button loaded as not interactable has already tinted its graphic, before any engine step.
  EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.DisabledColor());

  GridLayoutGroup& grid = Get<GridLayoutGroup>("Canvas/Grid");
  EXPECT_EQ(grid.CellSize(), Vector2(10, 20));
  EXPECT_EQ(grid.Spacing(), Vector2(1, 2));
  // The order is left, right, top, bottom.
  EXPECT_EQ(grid.Padding(), (RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(grid.GetConstraint(), GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_EQ(grid.ConstraintCount(), 3);
  EXPECT_EQ(grid.StartCorner(), GridLayoutGroup::Corner::LowerLeft);
  EXPECT_EQ(grid.StartAxis(), GridLayoutGroup::Axis::Vertical);
  EXPECT_EQ(grid.ChildAlignment(), TextAnchor::LowerRight);
}

TEST_F(UiSceneTest, BadAssetFieldsEndLoadingWithTheirPlace) {
  // Each pair is a component's JSON and a part of the expected message, starting with the field's
  // path inside the component. A font given as text is looked up by name, so even one shaped like
  // a path ends in "no system font". An atlas given without a sprite name is read as an image and
  // fails to decode.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"type": "Text", "font": "NoSuchFont"})",
       "/font: no system font \"NoSuchFont\" in /usr/share/fonts/truetype/dejavu"},
      {R"({"type": "Text", "font": "../../../etc/passwd"})", "/font: no system font"},
      {R"({"type": "Text", "font": {"asset": "ui/atlas.json"}})", "/font: cannot read"},
      {R"({"type": "Image", "sprite": {"asset": "ui/atlas.json", "sprite": "Nope"}})",
       "/sprite/sprite: atlas \"atlas\" has no sprite \"Nope\""},
      {R"({"type": "Image", "sprite": {"asset": "ui/atlas.json"}})", "/sprite: cannot decode"},
      {R"({"type": "RawImage", "texture": {"asset": "ui/atlas.png", "sprite": "Star"}})",
       "/texture/sprite: this field takes an image file, not a sprite"},
      {R"({"type": "CanvasScaler", "uiScaleMode": "Bigger"})",
       "/uiScaleMode: unknown member \"Bigger\""},
  };
  for (const auto& [component, message] : cases) {
    // A new engine per case, so nothing from an earlier failed load is left in it.
    Engine fresh;
    const auto path =
        files.Write("bad.json", R"({"objects": [{"name": "A", "rect": {}, "components": [)" +
                                    component + "]}]}");
    const std::string error = scenetest::LoadError(fresh, path, files.Assets());
    // Searching backwards from position 0 can only match at 0, which makes this a starts-with
    // test.
    EXPECT_EQ(error.rfind(path.string() + ": /objects/0/components/0", 0), 0u) << error;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rs::uitest
