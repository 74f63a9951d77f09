/*
 * Checks the colour type with its four float channels: defaults, equality, tinting, blending and
 * parsing from hex text. Arithmetic results are compared exactly, parsed channels with a small
 * tolerance, since a byte divided by 255 is seldom an exact float. Accepted and rejected hex texts
 * stand in two tables, each run through its own parameterised test.
 */
#include "platform/math/Color.h"

#include <optional>
#include <ostream>
#include <string_view>

#include <gtest/gtest.h>

namespace rs {

// Lets failures show channels instead of raw bytes; found by argument-dependent lookup.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

using namespace std::string_view_literals;

TEST(ColorTest, DefaultsToTransparentBlackAndFactoriesGiveTheNamedColours) {
  EXPECT_EQ(Color{}, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Color::White(), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Color::Black(), (Color{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(Color::Clear(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
  // These two differ in alpha alone, so an equality that left alpha out would fail here.
  EXPECT_NE(Color::Black(), Color::Clear());
}

TEST(ColorTest, EqualityComparesEveryChannel) {
  const Color base{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(base, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // One channel differs at a time, so a comparison that skips a channel fails on the line for that
  // channel.
  EXPECT_NE(base, (Color{0.5f, 0.2f, 0.3f, 0.4f}));
  EXPECT_NE(base, (Color{0.1f, 0.5f, 0.3f, 0.4f}));
  EXPECT_NE(base, (Color{0.1f, 0.2f, 0.5f, 0.4f}));
  EXPECT_NE(base, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(ColorTest, MultiplyTintsChannelByChannel) {
  const Color c{1.0f, 0.5f, 0.25f, 1.0f};
  EXPECT_EQ((c * Color{0.5f, 0.5f, 0.5f, 0.5f}), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
  // A tint above 1 is used as it is: blue becomes 0.25 * 2 = 0.5, where a tint clamped to 1 would
  // leave 0.25.
  EXPECT_EQ((c * Color{0.0f, 1.0f, 2.0f, 0.0f}), (Color{0.0f, 0.5f, 0.5f, 0.0f}));
  EXPECT_EQ(Color::White() * c, c);
  EXPECT_EQ(c * 0.5f, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
}

TEST(ColorTest, LerpBlendsEveryChannelWithClampedFactor) {
  const Color a{0.0f, 1.0f, 0.2f, 0.0f};
  const Color b{1.0f, 0.0f, 0.6f, 1.0f};
  // Blue is 0.2 + (0.6 - 0.2) * 0.25 = 0.3, and alpha is blended like the colours.
  EXPECT_EQ(Lerp(a, b, 0.25f), (Color{0.25f, 0.75f, 0.3f, 0.25f}));
  EXPECT_EQ(Lerp(a, b, 0.0f), a);
  EXPECT_EQ(Lerp(a, b, 1.0f), b);
  // Without the clamp, red would be -2 here and 5 on the next line.
  EXPECT_EQ(Lerp(a, b, -2.0f), a);
  EXPECT_EQ(Lerp(a, b, 5.0f), b);
}

struct HexCase {
  std::string_view text;
  Color expected;
};
// Makes the test output show the hex text instead of the raw bytes of the struct.
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.text; }

class ColorFromHexTest : public testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexTest, ParsesRgbAndRgbaInEitherCase) {
  const HexCase& c = GetParam();
  const std::optional<Color> parsed = Color::FromHex(c.text);
  // Ends the test on a failed parse, because reading channels from an empty optional is undefined.
  ASSERT_TRUE(parsed.has_value()) << c.text;
  EXPECT_FLOAT_EQ(parsed->r, c.expected.r) << c.text;
  EXPECT_FLOAT_EQ(parsed->g, c.expected.g) << c.text;
  EXPECT_FLOAT_EQ(parsed->b, c.expected.b) << c.text;
  EXPECT_FLOAT_EQ(parsed->a, c.expected.a) << c.text;
}

// Two digits make one channel: 80 is 128, so 128/255 or about 0.502. Six digits give alpha 1,
// while eight take alpha from the last pair.
INSTANTIATE_TEST_SUITE_P(
    Valid, ColorFromHexTest,
    testing::Values(HexCase{"#FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
                    HexCase{"#ff8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
                    HexCase{"#000000", {0.0f, 0.0f, 0.0f, 1.0f}},
                    HexCase{"#FFFFFF", {1.0f, 1.0f, 1.0f, 1.0f}},
                    HexCase{"#00000080", {0.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
                    HexCase{"#aBcDeF00", {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 0.0f}},
                    HexCase{"#123456ff", {18.0f / 255.0f, 52.0f / 255.0f, 86.0f / 255.0f, 1.0f}}));

class ColorFromHexRejectTest : public testing::TestWithParam<std::string_view> {};

TEST_P(ColorFromHexRejectTest, RejectsAnythingElse) {
  EXPECT_EQ(Color::FromHex(GetParam()), std::nullopt) << GetParam();
}

// The rejected texts have a wrong digit count, a missing or doubled hash, spaces, or signs and
// prefixes that a number parser might accept. The sv suffix keeps the length, so a zero byte does
// not cut the text short. Two literals are split because the digits that follow would otherwise be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Invalid, ColorFromHexRejectTest,
                         testing::Values(""sv, "#"sv, "FF8000"sv, "FF800080"sv, "#FF800"sv,
                                         "#FF80000"sv, "#FF8000800"sv, "#GG0000"sv, "#FF80 0"sv,
                                         " #FF8000"sv, "#FF8000 "sv, "#+F8000"sv, "#-1FFFF"sv,
                                         "0xFF8000"sv,
                                         "#FF\0"
                                         "000"sv,
                                         "##FF8000"sv, "#FF8000zz"sv,
                                         "#\xc3\xa9"
                                         "FFFF"sv));

}  // namespace
}  // namespace rs
