// Where the picture goes on a screen, and how it is scaled there when whole
// scales would leave much of the screen empty: no window is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/sdl_display.hpp"
#include "platform/window_ui/sharp_scaler.hpp"

namespace rk {
namespace {

constexpr int kWidth = 640, kHeight = 485;  // the menu bar and the screen

TEST(PresentedArea, WholeScalesUnlessTheyLeaveAQuarterOfTheHeightEmpty) {
  struct Case {
    int outputWidth, outputHeight;
    bool fill, fitAlways;
    int x, y, width, height, scale;
    bool fitted;
  };
  const Case cases[] = {
      // A handheld's 1280 x 800: scale 1 leaves 315 rows; full screen fills all 800.
      {1280, 800, true, false, 112, 0, 1056, 800, 1, true},
      {1280, 800, false, false, 320, 157, 640, 485, 1, false},  // a window keeps whole scales
      {1366, 768, true, false, 176, 0, 1013, 768, 1, true},
      {2560, 1440, true, false, 330, 0, 1900, 1440, 2, true},
      // Whole scales that leave less than a quarter stay.
      {1920, 1080, true, false, 320, 55, 1280, 970, 2, false},
      {3840, 2160, true, false, 640, 110, 2560, 1940, 4, false},
      {800, 600, true, false, 80, 57, 640, 485, 1, false},
      // Asked for always, in a window too.
      {1024, 768, false, true, 5, 0, 1013, 768, 1, true},
      {1920, 1080, false, true, 247, 0, 1425, 1080, 2, true},
      // A screen too small for the picture: it sticks out as before, never shrunk.
      {640, 480, true, true, 0, -2, 640, 485, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight) + (c.fill ? " fill" : "") +
                 (c.fitAlways ? " fit" : ""));
    const PresentedArea area = presentedArea(c.outputWidth, c.outputHeight, kWidth, kHeight, c.fill, c.fitAlways);
    EXPECT_EQ(area.x, c.x);
    EXPECT_EQ(area.y, c.y);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    EXPECT_EQ(area.scale, c.scale);
    EXPECT_EQ(area.fitted, c.fitted);
  }
}

std::vector<uint32_t> scaled(const std::vector<uint32_t>& source, int width, int height, int targetWidth,
                             int targetHeight) {
  std::vector<uint32_t> target(size_t(targetWidth) * size_t(targetHeight), 0xDEAD);
  const desktop::SharpScaler scaler(width, height, targetWidth, targetHeight);
  scaler.scale(source.data(), desktop::Rect{0, 0, width, height}, target.data(), targetWidth);
  return target;
}

// Columns of one pixel each, alternating black and white.
std::vector<uint32_t> stripes(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = x % 2 ? 0xFFFFFF : 0;
  return pixels;
}

TEST(SharpScaler, WholeFactorsRepeatPixelsExactly) {
  const std::vector<uint32_t> source = stripes(8, 3);
  for (int factor : {1, 2, 3}) {
    SCOPED_TRACE(factor);
    const std::vector<uint32_t> target = scaled(source, 8, 3, 8 * factor, 3 * factor);
    for (int y = 0; y < 3 * factor; ++y)
      for (int x = 0; x < 8 * factor; ++x)
        ASSERT_EQ(target[size_t(y) * size_t(8 * factor) + size_t(x)], source[size_t(y / factor) * 8 + size_t(x / factor)]);
  }
}

TEST(SharpScaler, OnlyTheLastFractionIsSmoothed) {
  // Each pixel is repeated by the whole factor, and only that picture's step
  // to the target is bilinear: an edge blurs over at most fraction / whole
  // target pixels, rounded up, where a plain bilinear scale blurs the whole scale.
  struct Case {
    int width, targetWidth, widestBlur;
  };
  for (const Case c : {Case{8, 20, 2}, Case{16, 57, 2}, Case{10, 45, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + " to " + std::to_string(c.targetWidth));
    const std::vector<uint32_t> target = scaled(stripes(c.width, 1), c.width, 1, c.targetWidth, 1);
    int run = 0, widest = 0;
    for (uint32_t pixel : target) {
      run = pixel == 0 || pixel == 0xFFFFFF ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    EXPECT_LE(widest, c.widestBlur);
    // Each source pixel still shows pure, first and last included.
    EXPECT_EQ(target.front(), 0u);
    EXPECT_EQ(target.back(), 0xFFFFFFu);
  }
}

TEST(SharpScaler, AChangedAreaGivesWhatTheWholePictureWould) {
  constexpr int kW = 40, kH = 30, kTW = 66, kTH = 49;
  std::vector<uint32_t> source(size_t(kW) * kH);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint32_t(i * 0x10305) & 0xFFFFFF;
  std::vector<uint32_t> target = scaled(source, kW, kH, kTW, kTH);
  const desktop::Rect change{13, 7, 3, 2};
  for (int y = change.y; y < change.bottom(); ++y)
    for (int x = change.x; x < change.right(); ++x) source[size_t(y) * kW + size_t(x)] ^= 0xFFFFFF;
  const desktop::SharpScaler scaler(kW, kH, kTW, kTH);
  scaler.scale(source.data(), change, target.data(), kTW);
  EXPECT_EQ(target, scaled(source, kW, kH, kTW, kTH));
}

}  // namespace
}  // namespace rk
