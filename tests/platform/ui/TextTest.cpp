/*
 * Checks the meshes that Text builds against the metrics and texture of the font they come from. A
 * label is created with its pivot at the centre, so vertex positions run from minus half to plus
 * half of its size. Asking for the mesh lays out the text, places its glyphs in the font's texture
 * and runs the mesh modifiers; line count, fitted size and texture coordinates are therefore read
 * after that. The tests compute their expectations from glyph advances and bearings, so no pixel
 * positions of a particular font are written down.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/IMeshModifier.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Texture.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

/// Adds one quad at the origin after recording how many vertices it was given.
class QuadAdder : public Component, public IMeshModifier {
 public:
  // -1 means ModifyMesh has not run, which differs from having seen an empty mesh.
  int seenVertices = -1;
  void ModifyMesh(VertexHelper& vh) override {
    seenVertices = vh.CurrentVertCount();
    // Corners run top-left, top-right, bottom-right, bottom-left, the same order as glyph quads.
    const UIVertex quad[4] = {{{0, 1, 0}}, {{1, 1, 0}}, {{1, 0, 0}}, {{0, 0, 0}}};
    vh.AddUIVertexQuad(quad);
  }
};

struct Box {
  // Starts inside out so that the first vertex sets all four sides; an empty stream leaves it that
  // way, with xMin above xMax.
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};

class TextTest : public testing::Test {
 protected:
  Text& Label(const std::string& text, Vector2 size,
              TextAnchor alignment = TextAnchor::MiddleCenter, int fontSize = 32) {
    RectTransform& rect =
        ui.Element("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    Text& label = rect.GetGameObject().AddComponent<Text>();
    label.SetFont(font);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetText(text);
    return label;
  }
  // Expands the indexed mesh to six vertices per quad, so glyph k starts at index 6 * k.
  std::vector<UIVertex> Stream(Text& label) {
    std::vector<UIVertex> stream;
    label.GetMesh().GetUIVertexStream(stream);
    return stream;
  }
  static Box Bounds(const std::vector<UIVertex>& stream) {
    Box b;
    for (const UIVertex& v : stream) {
      b.xMin = std::min(b.xMin, v.position.x);
      b.yMin = std::min(b.yMin, v.position.y);
      b.xMax = std::max(b.xMax, v.position.x);
      b.yMax = std::max(b.yMax, v.position.y);
    }
    return b;
  }
  CharacterInfo Metrics(char c, int size = 32) {
    CharacterInfo info;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_TRUE(font->GetGlyphMetrics(static_cast<uint32_t>(c), size, FontStyle::Normal, info));
    return info;
  }

  UiScene ui;
  std::shared_ptr<Font> font = Font::System("DejaVuSans");
};

TEST_F(TextTest, EachVisibleGlyphIsOneQuadOfSixStreamVerticesWithTheFontsMetrics) {
  ASSERT_NE(font, nullptr);
  Text& label = Label("Hi a!", {600, 100}, TextAnchor::MiddleLeft);
  const std::vector<UIVertex> s = Stream(label);
  const std::string glyphs = "Hia!";  // the space advances the pen but has no quad
  // Four glyphs share 16 mesh vertices, while the stream repeats two corners per quad and has 24.
  ASSERT_EQ(label.GetMesh().CurrentVertCount(), 4 * 4);
  ASSERT_EQ(s.size(), 6 * glyphs.size());
  float penEnd = 0;
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const UIVertex* q = &s[6 * k];
    const CharacterInfo m = Metrics(glyphs[k]);
    // Corners top-left, top-right, bottom-right, bottom-left, then top-left and bottom-right.
    EXPECT_EQ(q[4], q[0]);
    EXPECT_EQ(q[5], q[2]);
    EXPECT_EQ(q[0].position.x, q[3].position.x);
    EXPECT_EQ(q[1].position.x, q[2].position.x);
    EXPECT_EQ(q[0].position.y, q[1].position.y);
    EXPECT_EQ(q[2].position.y, q[3].position.y);
    EXPECT_FLOAT_EQ(q[1].position.x - q[0].position.x, static_cast<float>(m.GlyphWidth()))
        << glyphs[k];
    EXPECT_FLOAT_EQ(q[0].position.y - q[3].position.y, static_cast<float>(m.GlyphHeight()))
        << glyphs[k];
    // minX is the distance from the pen to the glyph's left edge, so taking it off the quad's left
    // side recovers the pen.
    const float pen = q[0].position.x - m.minX;
    // Flush with the left edge, then glyph after glyph, the space only advancing the pen.
    const float expectedPen = k == 0 ? -300 : k == 2 ? penEnd + Metrics(' ').advance : penEnd;
    EXPECT_FLOAT_EQ(pen, expectedPen) << glyphs[k];
    penEnd = pen + m.advance;
    // Texture coordinates are those of the glyph in the font's texture, which holds it.
    CharacterInfo placed;
    ASSERT_TRUE(font->GetCharacterInfo(glyphs[k], placed, 32, FontStyle::Normal));
    EXPECT_EQ(q[0].uv0, placed.uvTopLeft);
    EXPECT_EQ(q[2].uv0, placed.uvBottomRight);
    // Texture coordinates count upwards, so the top of a glyph has the larger y.
    EXPECT_GT(placed.uvTopLeft.y, placed.uvBottomLeft.y);
  }
  // The first glyph's bottom-left is stream vertex 3, its bottom-right vertex 2.
  EXPECT_EQ(s[3].position.x, s[0].position.x);
  EXPECT_LT(s[3].position.y, s[0].position.y);
  EXPECT_EQ(s[2].position.y, s[3].position.y);
  EXPECT_EQ(label.MainTexture(), font->MaterialTexture().get());
}

TEST_F(TextTest, RenderedGlyphsAreCoverageInTheFontTexture) {
  Text& label = Label("H", {200, 100});
  // Called for its effect: building the mesh puts the H into the font's texture, and the lookup
  // below finds only glyphs that have been placed.
  label.GetMesh();
  CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo('H', info, 32, FontStyle::Normal));
  const Texture& texture = *font->MaterialTexture();
  // The left stem of an H is solid; the middle of its upper half is empty.
  const int left = static_cast<int>(info.uvBottomLeft.x * texture.Width());
  const int bottom = static_cast<int>(info.uvBottomLeft.y * texture.Height());
  EXPECT_GT(texture.GetPixel(left + 2, bottom + info.GlyphHeight() / 2).a, 0.9f);
  // Three rows below the top and halfway across lies between the stems, well above the crossbar.
  EXPECT_LT(texture.GetPixel(left + info.GlyphWidth() / 2, bottom + info.GlyphHeight() - 3).a,
            0.1f);
  CharacterInfo never;
  // This character, size and style were not requested, and the lookup must say so rather than
  // place the glyph itself.
  EXPECT_FALSE(font->GetCharacterInfo(U'\u00e9', never, 31, FontStyle::Bold));
}

TEST_F(TextTest, EveryRequestedGlyphKeepsItsOwnPlaceAsTheTextureGrows) {
  // A font loaded for this test alone, so the growth does not depend on what other labels have put
  // into a shared texture.
  const std::shared_ptr<Font> own =
      Font::LoadFile(std::string(Font::kSystemFolder) + "/DejaVuSans.ttf");
  ASSERT_NE(own, nullptr);
  const std::string glyphs = "zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA9876543210";
  const int sizes[] = {72, 12, 40, 96, 24};
  const FontStyle styles[] = {FontStyle::Bold, FontStyle::Normal};
  const int startWidth = own->MaterialTexture()->Width();
  // 62 characters in 5 sizes and 2 styles make 620 glyphs. All are requested before any is looked
  // up, because growing the texture changes the coordinates of glyphs already placed.
  for (int size : sizes)
    for (FontStyle style : styles) own->RequestCharactersInTexture(glyphs, size, style);
  ASSERT_GT(own->MaterialTexture()->Width(), startWidth) << "enough glyphs to grow the texture";

  std::vector<std::pair<float, float>> corners;
  for (int size : sizes)
    for (FontStyle style : styles)
      for (char c : glyphs) {
        CharacterInfo info;
        ASSERT_TRUE(own->GetCharacterInfo(static_cast<uint32_t>(c), info, size, style))
            << c << " at " << size;
        EXPECT_EQ(info.index, static_cast<uint32_t>(c));
        EXPECT_EQ(info.size, size);
        EXPECT_EQ(info.style, style);
        CharacterInfo metrics;
        ASSERT_TRUE(own->GetGlyphMetrics(static_cast<uint32_t>(c), size, style, metrics));
        EXPECT_EQ(info.advance, metrics.advance) << c << " at " << size;
        EXPECT_GE(info.uvBottomLeft.x, 0.0f);
        EXPECT_LE(info.uvTopRight.x, 1.0f);
        corners.emplace_back(info.uvBottomLeft.x, info.uvTopLeft.y);
      }
  // adjacent_find compares neighbours only, so equal corners must first be sorted next to each
  // other.
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(std::adjacent_find(corners.begin(), corners.end()), corners.end())
      << "two glyphs share a place in the texture";
  CharacterInfo never;
  // 'a' is in the texture at five other sizes; size is part of the key, so 13 finds nothing.
  EXPECT_FALSE(own->GetCharacterInfo('a', never, 13, FontStyle::Normal));
}

struct AlignmentCase {
  TextAnchor anchor;
  const char* name;
};
void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

// TextTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TextAlignmentTest : public TextTest, public testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentTest, PlacesTheLineInTheRectangle) {
  const TextAnchor anchor = GetParam().anchor;
  Text& label = Label("HH", {400, 200}, anchor);
  const std::vector<UIVertex> s = Stream(label);
  ASSERT_EQ(s.size(), 12u);
  const CharacterInfo h = Metrics('H');
  const float lineWidth = 2.0f * h.advance;
  const float penStart = s[0].position.x - h.minX;
  // The free width is shared out by the anchor's fraction: 0 starts the line at -200, 1 ends it at
  // 200. Adding 0.5 and taking the floor rounds the pen to a whole pixel.
  EXPECT_FLOAT_EQ(penStart,
                  std::floor(-200 + (400 - lineWidth) * HorizontalFraction(anchor) + 0.5f));
  const int ascent = font->Ascent(32, FontStyle::Normal);
  const int descent = font->Descent(32, FontStyle::Normal);
  const float baseline = s[3].position.y;  // H sits on the baseline
  // Descent is negative below the baseline, so ascent - descent is the line's height. For an upper
  // anchor the block's top is 100; for a lower one it is -100 plus that height, which puts the
  // baseline at -100 - descent.
  const float blockTop = 100 - (200 - (ascent - descent)) * VerticalFractionFromTop(anchor);
  EXPECT_FLOAT_EQ(baseline, std::floor(blockTop - ascent + 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignmentTest,
                         testing::Values(AlignmentCase{TextAnchor::UpperLeft, "UpperLeft"},
                                         AlignmentCase{TextAnchor::MiddleCenter, "MiddleCenter"},
                                         AlignmentCase{TextAnchor::LowerRight, "LowerRight"},
                                         AlignmentCase{TextAnchor::UpperRight, "UpperRight"},
                                         AlignmentCase{TextAnchor::LowerLeft, "LowerLeft"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, WrapsAtTheLastSpaceThatFitsAndStacksLinesByTheLineHeight) {
  const float wordWidth = 3.0f * Metrics('a').advance;
  // Wide enough for two words, the space between them and one spare unit, so the third word must
  // wrap.
  Text& label =
      Label("aaa aaa aaa", {wordWidth * 2 + Metrics(' ').advance + 1, 400}, TextAnchor::UpperLeft);
  const std::vector<UIVertex> s = Stream(label);
  EXPECT_EQ(label.LineCount(), 2);
  // Nine letters give nine quads; neither the drawn space nor the one at the line break adds any.
  ASSERT_EQ(s.size(), 9u * 6);
  const float firstBaseline = s[3].position.y - Metrics('a').minY;
  // Quad 8 is the last letter, on the second line. Its vertex 3 is the bottom-left corner, and
  // taking off minY gives the baseline.
  const float lastBaseline = s[8 * 6 + 3].position.y - Metrics('a').minY;
  EXPECT_FLOAT_EQ(firstBaseline - lastBaseline,
                  static_cast<float>(font->LineHeight(32, FontStyle::Normal)));
  // The third word starts the second line at the same x as the first word.
  EXPECT_EQ(s[6 * 6].position.x, s[0].position.x);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
  Text& longText = Label("A long line that cannot fit at forty pixels", {300, 60});
  longText.SetResizeTextForBestFit(true);
  const Box box = Bounds(Stream(longText));
  EXPECT_LT(longText.FontSizeUsedForBestFit(), 40);
  EXPECT_GE(longText.FontSizeUsedForBestFit(), 10);
  EXPECT_GE(box.xMin, -150);
  EXPECT_LE(box.xMax, 150);
  EXPECT_GE(box.yMin, -30);
  EXPECT_LE(box.yMax, 30);
  // Every line is shown at that size; one size larger loses a line below the rectangle.
  auto linesAt = [&](int size, VerticalWrapMode mode) {
    longText.SetResizeTextForBestFit(false);
    longText.SetFontSize(size);
    longText.SetVerticalOverflow(mode);
    longText.GetMesh();
    return longText.LineCount();
  };
  // Read before the first linesAt call, which switches best fit off.
  const int best = longText.FontSizeUsedForBestFit();
  EXPECT_EQ(linesAt(best, VerticalWrapMode::Truncate), linesAt(best, VerticalWrapMode::Overflow));
  EXPECT_LT(linesAt(best + 1, VerticalWrapMode::Truncate),
            linesAt(best + 1, VerticalWrapMode::Overflow));

  Text& shortText = Label("Hi", {300, 100});
  shortText.SetResizeTextForBestFit(true);
  shortText.GetMesh();
  // Short text stops at the upper limit of 40, above the label's own size of 32: best fit enlarges
  // as well as shrinks.
  EXPECT_EQ(shortText.FontSizeUsedForBestFit(), 40);
}

TEST_F(TextTest, LinesBelowTheRectangleAreTruncatedUnlessOverflowing) {
  // A line at size 32 is taller than the 10 units available, so truncation drops even the first
  // line.
  Text& label = Label("Hi", {300, 10});
  EXPECT_EQ(label.GetMesh().CurrentVertCount(), 0);
  label.SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(label.GetMesh().CurrentVertCount(), 8);
  label.SetText("");
  EXPECT_EQ(label.GetMesh().CurrentVertCount(), 0);
  // The text is restored first, so the empty mesh that follows is due to the missing font alone.
  label.SetText("Hi");
  label.SetFont(nullptr);
  EXPECT_EQ(label.GetMesh().CurrentVertCount(), 0);
}

TEST_F(TextTest, MeshModifiersSeeTheGlyphQuadsAndMayAddToThem) {
  Text& label = Label("ab", {300, 100});
  // Modifiers run in component order; the shadow is added first so that the adder sees its copies.
  Shadow& shadow = label.GetGameObject().AddComponent<Shadow>();
  QuadAdder& adder = label.GetGameObject().AddComponent<QuadAdder>();
  // The reference stream, taken with the shadow off: 12 glyph vertices followed by the adder's 6.
  // The shadow is on again before the stream under test is built.
  const std::vector<UIVertex> plain = [&] {
    shadow.SetEnabled(false);
    auto s = Stream(label);
    shadow.SetEnabled(true);
    return s;
  }();
  const std::vector<UIVertex> s = Stream(label);
  EXPECT_EQ(adder.seenVertices, 2 * 12);  // the shadow turned 2 quads into a 24-vertex stream
  ASSERT_EQ(s.size(), 2 * 12 + 6u);
  const size_t glyphStream = 12;
  ASSERT_EQ(plain.size(), glyphStream + 6);
  for (size_t i = 0; i < glyphStream; ++i) {
    // Shadow copies come first, offset by (1, -1) in the effect colour; the originals follow.
    EXPECT_EQ(s[i].position, plain[i].position + Vector3(1, -1, 0));
    EXPECT_EQ(s[i].color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(s[glyphStream + i], plain[i]);
  }
  // The adder's quad comes last, and a quad's sixth stream vertex repeats its bottom-right corner,
  // (1, 0).
  EXPECT_EQ(s.back().position, Vector3(1, 0, 0));
  // Changing the distance must by itself make the label rebuild its mesh, as nothing else is
  // touched before the next stream.
  shadow.SetEffectDistance(Vector2(4, 4));
  EXPECT_EQ(Stream(label)[0].position, plain[0].position + Vector3(4, 4, 0));
}

}  // namespace
}  // namespace rs::uitest
