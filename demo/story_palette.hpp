// The 256 colours that every picture of the demo story uses: palette.pal
// carries them, and each picture has the same colour table, so nothing
// shifts colour when the engine maps pictures onto the screen's table.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/bmp_writer.hpp"

namespace rk::demo {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 15;  // the text colour must find itself exactly

// 0..15 basic colours, then a ramp from deep navy to pale blue for the text
// window, then a 6 x 6 x 6 colour cube for pictures.
constexpr int kBlueRampFirst = 16;
constexpr int kBlueRampSize = 24;
constexpr int kCubeFirst = kBlueRampFirst + kBlueRampSize;
constexpr int kCubeLevels = 6;

std::vector<tools::BmpColor> storyPalette();

// Step 0 (darkest) to kBlueRampSize - 1 (palest) of the blue ramp.
uint8_t blueRamp(int step);

// A cube colour, each component a level from 0 to 5.
uint8_t cubeColor(int red, int green, int blue);

}  // namespace rk::demo
