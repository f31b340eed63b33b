// Pictures the tests compare pixel for pixel: a screenshot of a window
// (ImageMagick's import, exact), or a PNG frame written by the headless tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rk::test {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t at(int x, int y) const {
    const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// What the X window shows now; empty when it cannot be taken.
RgbPicture screenshotOfWindow(const std::string& windowId);
// Writes the picture as a binary PPM file.
bool writePpm(const RgbPicture& picture, const std::filesystem::path& file);
// Empty when the file cannot be read.
RgbPicture readPng(const std::filesystem::path& file);

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Pixels of expected that differ from shown, with expected's top-left
// corner at (offsetX, offsetY) of shown, leaving out the area skip (in
// expected's coordinates). Every pixel counts as different when expected
// does not fit inside shown.
int differingPixels(const RgbPicture& shown, int offsetX, int offsetY, const RgbPicture& expected,
                    const Area& skip = {});

// Pixels of area (in shown's coordinates) that differ between two pictures of one size.
int differingPixelsIn(const RgbPicture& a, const RgbPicture& b, const Area& area);

}  // namespace rk::test
