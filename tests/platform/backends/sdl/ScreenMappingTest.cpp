/*
 * Checks the sizes and coordinates that link the logical screen, the window and its drawable.
 * FitWindow picks a window size before opening; Open then sets the scale from drawable to logical
 * size, and Resize keeps that scale while the logical size changes. Window and touch positions are
 * mapped to logical coordinates with y pointing up.
 */
#include "platform/backends/sdl/ScreenMapping.h"

#include <gtest/gtest.h>

#include <ostream>

namespace rs {
namespace {

struct FitCase {
  const char* name;
  PixelSize logical;
  PixelSize usable;
  PixelSize window;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, ScalesDownByOneFactorUntilBothSidesFit) {
  EXPECT_EQ(ScreenMapping::FitWindow(GetParam().logical, GetParam().usable), GetParam().window);
}

// The tighter side sets the factor: for 1080 x 1920 in 1920 x 960 it is 960 / 1920 = 0.5, giving
// 540 x 960. On the 1 x 1 desktop the width comes to 0.56, yet a side of 1 is expected, not 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitWindowTest,
    ::testing::Values(FitCase{"FitsAsItIs", {1080, 1920}, {1280, 2000}, {1080, 1920}},
                      FitCase{"NeverScaledUp", {720, 1280}, {3840, 2160}, {720, 1280}},
                      FitCase{"TallerThanTheDesktop", {1080, 1920}, {1920, 960}, {540, 960}},
                      FitCase{"WiderThanTheDesktop", {1920, 1080}, {960, 2000}, {960, 540}},
                      FitCase{"TinyDesktop", {1080, 1920}, {1, 1}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenMappingTest, AHalfSizeWindowShowsTheWholeLogicalScreen) {
  ScreenMapping m;
  m.Open({1080, 1920}, {540, 960}, {540, 960});
  EXPECT_EQ(m.Logical(), (PixelSize{1080, 1920}));
  EXPECT_FLOAT_EQ(m.Scale(), 0.5f);
  // The window's top-left pixel is the screen's top-left corner; y counts from the bottom.
  const Vector2 topLeft = m.WindowToScreen(0, 0);
  // Pixels map by their centres: (0 + 0.5) / 0.5 = 1, and y is 1920 - 1 = 1919.
  EXPECT_NEAR(topLeft.x, 1, 1e-3);
  EXPECT_NEAR(topLeft.y, 1919, 1e-3);
  const Vector2 bottomRight = m.WindowToScreen(539, 959);
  EXPECT_NEAR(bottomRight.x, 1079, 1e-3);
  EXPECT_NEAR(bottomRight.y, 1, 1e-3);
  // Touches are fractions of the window, measured from the top: y is (1 - 0.25) x 1920 = 1440.
  const Vector2 middle = m.TouchToScreen(0.5f, 0.25f);
  EXPECT_NEAR(middle.x, 540, 1e-3);
  EXPECT_NEAR(middle.y, 1440, 1e-3);
}

TEST(ScreenMappingTest, AHighDensityDrawableKeepsWindowPointsMappedToTheScreen) {
  ScreenMapping m;
  m.Open({1080, 1920}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(m.Scale(), 1);
  EXPECT_EQ(m.Logical(), (PixelSize{1080, 1920}));
  EXPECT_FLOAT_EQ(m.WindowToScreen(269.5f, 479.5f).x, 540);
  EXPECT_FLOAT_EQ(m.WindowToScreen(269.5f, 479.5f).y, 960);
}

TEST(ScreenMappingTest, AResizedWindowResizesTheScreenAtTheOpeningScale) {
  ScreenMapping m;
  m.Open({1080, 1920}, {563, 1000}, {563, 1000});  // a factor that does not divide evenly
  EXPECT_EQ(m.Logical(), (PixelSize{1080, 1920})) << "the size asked for, not a rounded one";
  m.Resize({1000, 563}, {1000, 563});  // turned to landscape
  // The opening scale is 563 / 1080 = 0.5213, so 1000 / 0.5213 gives 1918.
  EXPECT_EQ(m.Logical(), (PixelSize{1918, 1080}));
  EXPECT_EQ(m.Drawable(), (PixelSize{1000, 563}));
  m.Resize({563, 1000}, {563, 1000});
  // Dividing by the scale alone would give a height of 1918 here; the opening size must bring back
  // exactly 1920.
  EXPECT_EQ(m.Logical(), (PixelSize{1080, 1920}));
  // An empty size leaves the last logical and drawable sizes in place.
  m.Resize({0, 0}, {0, 0});  // minimised
  EXPECT_EQ(m.Logical(), (PixelSize{1080, 1920}));
  EXPECT_EQ(m.Drawable(), (PixelSize{563, 1000}));
}

}  // namespace
}  // namespace rs
