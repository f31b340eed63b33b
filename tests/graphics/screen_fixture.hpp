// A display as the engine sees it after set-up: a headless window frame, the
// back buffer, a title, and a temporary working folder for picture files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/context.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk::test {

class ScreenFixture : public testing::Test {
 protected:
  ScreenFixture() : cwd_(dir_.path()) {
    context.window = &platform;
    std::strcpy(context.title, "Rinkaden");
    context.screenSurface = std::make_unique<BackBuffer>();
    context.backDc = context.screenSurface.get();
    context.windowDc = platform.frame();
    // A recognisable table: entry i is (i, 255 - i, i / 2), all distinct.
    for (int i = 0; i < 256; ++i) back().colorTable[i] = RgbQuad{uint8_t(i / 2), uint8_t(255 - i), uint8_t(i), 0};
    back().markColorTableChanged();
  }

  BackBuffer& back() { return *context.backDc; }
  uint8_t& backPixel(int x, int y) { return back().row(y)[x]; }
  uint32_t windowPixel(int x, int y) { return context.windowDc.row(y)[x]; }
  uint32_t colorOf(uint8_t index) const {
    const RgbQuad& q = context.backDc->colorTable[index];
    return makeRgb(q.red, q.green, q.blue);
  }

  void fillBack(int x, int y, int w, int h, uint8_t index) {
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) backPixel(col, row) = index;
  }
  void fillWindow(uint32_t rgb) {
    std::fill(context.windowDc.pixels, context.windowDc.pixels + kScreenWidth * kScreenHeight, rgb);
  }

  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) { dir_.write(name, bytes); }

  const std::vector<MessageBoxRecord>& boxes() const { return platform.messageBoxes(); }

 private:
  TempDir dir_;
  ScopedCurrentDir cwd_;

 protected:
  HeadlessPlatform platform;
  EngineContext context;
};

// A picture whose every pixel has its own index pattern, so misplaced pixels show.
inline tools::BmpPicture patternPicture(int width, int height, int bitsPerPixel, int colorCount) {
  tools::BmpPicture p;
  p.width = width;
  p.height = height;
  p.bitsPerPixel = bitsPerPixel;
  for (int i = 0; i < colorCount; ++i)
    p.colors.push_back({uint8_t(10 + i), uint8_t(200 - i / 2), uint8_t(i * 7 % 256)});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.indices.push_back(uint8_t((x * 3 + y * 5) % colorCount));
  return p;
}

inline uint32_t rgbOf(const tools::BmpColor& c) { return makeRgb(c.red, c.green, c.blue); }

inline void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}
inline void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

// File offsets of the header fields tests change.
constexpr size_t kFileSizeAt = 2;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kBitsPerPixelAt = 28;
constexpr size_t kCompressionAt = 30;
constexpr size_t kColorsUsedAt = 46;

}  // namespace rk::test
