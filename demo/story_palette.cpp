/*
 * Builds the 256 entries in index order: 16 basic colours, the 24-step blue ramp, then the
 * 216-entry cube. The index helpers use the same constants, so they match that order.
 */
#include "demo/story_palette.hpp"

#include <algorithm>

namespace rk::demo {

std::vector<tools::BmpColor> storyPalette() {
  std::vector<tools::BmpColor> colors = {
      {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
  };
  for (int i = 0; i < kBlueRampSize; ++i) {
    const int last = kBlueRampSize - 1;
    // Step 0 is (0, 0, 40) and step 23 is (150, 180, 255); integer division truncates the steps
    // between.
    colors.push_back({uint8_t(150 * i / last), uint8_t(180 * i / last), uint8_t(40 + 215 * i / last)});
  }
  for (int r = 0; r < kCubeLevels; ++r)
    for (int g = 0; g < kCubeLevels; ++g)
      for (int b = 0; b < kCubeLevels; ++b)
        colors.push_back({uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)});
  return colors;
}

uint8_t blueRamp(int step) {
  return uint8_t(kBlueRampFirst + std::clamp(step, 0, kBlueRampSize - 1));
}

uint8_t cubeColor(int red, int green, int blue) {
  // Levels are not clamped; (5, 5, 5) gives 40 + 215 = 255.
  return uint8_t(kCubeFirst + (red * kCubeLevels + green) * kCubeLevels + blue);
}

}  // namespace rk::demo
