/*
 * Compares a label's mesh before and after an underline effect is added, then tries labels and
 * meshes that give the effect nothing to underline. The expected line is worked out from the glyph
 * corners of the plain mesh, so the tests do not depend on the font's exact metrics. Log output is
 * collected throughout, because the case without a font has to report itself.
 */
#include "framework/ui/Underline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs {
namespace {

class UnderlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = Log::AddSink([this](LogLevel, std::string_view text) { logged.emplace_back(text); });
  }
  // The sink writes into this fixture, so it is removed by its id before the fixture goes away.
  void TearDown() override { Log::RemoveSink(sink); }
  Text& Label(const std::string& text, std::shared_ptr<Font> withFont) {
    RectTransform& rect =
        ui.Element("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
    Text& label = rect.GetGameObject().AddComponent<Text>();
    label.SetFont(std::move(withFont));
    label.SetFontSize(32);
    label.SetText(text);
    return label;
  }
  static std::vector<UIVertex> Vertices(Text& label) {
    const auto span = label.GetMesh().Vertices();
    // Copied out because the span refers to the label's own mesh, which is rebuilt later while the
    // test still needs the earlier vertices.
    return {span.begin(), span.end()};
  }

  uitest::UiScene ui;
  std::shared_ptr<Font> font = Font::System("DejaVuSans");
  std::vector<std::string> logged;
  int sink = 0;
};

TEST_F(UnderlineTest, TheLineRunsUnderTheGlyphsFromTheFirstBottomLeftToTheLastBottomRight) {
  for (const std::string text : {"H", "Hay"}) {
    SCOPED_TRACE(text);
    Text& label = Label(text, font);
    const std::vector<UIVertex> glyphs = Vertices(label);
    Underline& underline = label.GetGameObject().AddComponent<Underline>();
    underline.UnderlineColor = Color{1, 0, 0, 1};
    // Forces a rebuild, so the mesh read next includes the effect with the colour just set.
    label.SetVerticesDirty();
    const std::vector<UIVertex> lined = Vertices(label);
    // The line is one extra quad placed after the glyphs. "Hay" has three glyph quads, so 12
    // vertices become 16.
    ASSERT_EQ(lined.size(), glyphs.size() + 4);
    const UIVertex& a = glyphs[3];                  // first glyph, bottom-left
    const UIVertex& b = glyphs[glyphs.size() - 2];  // last glyph, bottom-right
    // The line starts 1 unit below the average of the two bottoms and is 2 thick. With bottoms at
    // -8 and -14, as a descender might give, the average is -11 and the line runs from -12 to -14.
    const float top = (a.position.y + b.position.y) / 2 - 1;
    const Vector3 corners[4] = {{a.position.x, top, 0},
                                {b.position.x, top, 0},
                                {b.position.x, top - 2, 0},
                                {a.position.x, top - 2, 0}};
    const Vector2 uv = underline.UnderlineUv();
    EXPECT_NE(uv, Vector2(0, 0));
    for (int i = 0; i < 4; ++i) {
      const UIVertex& v = lined[glyphs.size() + i];
      EXPECT_EQ(v.position, corners[i]) << i;
      EXPECT_EQ(v.color, (Color{1, 0, 0, 1}));
      // All four corners share one texture coordinate, so the line samples a single point of the
      // font texture and gets an even fill.
      EXPECT_EQ(v.uv0, uv);
    }
    // Removes this label before the next pass creates another under the same name.
    ui.engine.DestroyImmediate(label.GetGameObject());
  }
  EXPECT_TRUE(logged.empty());
}

TEST_F(UnderlineTest, AnEmptyLabelGetsNoLineAndOneWithoutAFontLosesTheEffect) {
  Text& empty = Label("", font);
  empty.GetGameObject().AddComponent<Underline>();
  EXPECT_EQ(empty.GetMesh().CurrentVertCount(), 0);

  // A mesh of a lone triangle (another modifier's output) has no glyph quad to read: no line,
  // and no read past its end.
  Text& lined = Label("Hi", font);
  Underline& underline = lined.GetGameObject().AddComponent<Underline>();
  VertexHelper triangle;
  for (int i = 0; i < 3; ++i) triangle.AddVert(Vector3(float(i), 0, 0), Color::White(), {0, 0});
  triangle.AddTriangle(0, 1, 2);
  underline.ModifyMesh(triangle);
  EXPECT_EQ(triangle.CurrentVertCount(), 3);

  Text& fontless = Label("Hi", nullptr);
  fontless.GetGameObject().AddComponent<Underline>();
  // The message is logged as soon as the component is added, and only once. The component itself
  // is checked for removal after a frame has run.
  EXPECT_EQ(logged, std::vector<std::string>{"Text.font is null"});
  ui.engine.Step(1.0f / 60);
  EXPECT_EQ(fontless.GetGameObject().GetComponent<Underline>(), nullptr);
}

}  // namespace
}  // namespace rs
