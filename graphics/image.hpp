// The pictures that drawing works on: the 8-bit back buffer with its colour
// table, RGB pictures (the window's frame, layer pictures, a pan's off-screen
// picture), and the logical palette.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "graphics/nearest_color_cache.hpp"
#include "platform/frame.hpp"
#include "platform/platform.hpp"

namespace rk {

// A colour value: red in the lowest byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef makeColorRef(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
}

// A pixel of an RGB picture: 0x00RRGGBB.
constexpr uint32_t makeRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}
constexpr uint32_t rgbFromColorRef(ColorRef color) {
  return makeRgb(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16));
}

// One colour-table entry, in the order a DIB stores it.
struct RgbQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

// An RGB picture of its own (top-down rows).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
  RgbView view() { return RgbView{pixels.data(), width, height}; }
};

// The 640 x 465 8-bit back buffer: bottom-up rows, 256-entry colour table.
struct BackBuffer {
  static constexpr int width = kScreenWidth;
  static constexpr int height = kScreenHeight;

  uint8_t bits[width * height] = {};
  RgbQuad colorTable[256] = {};
  // A value no other colour table has had: changed (markColorTableChanged)
  // whenever colorTable changes, so colour lookups can cache.
  uint32_t colorTableVersion = nextColorTableVersion();

  // Lookups of nearestColorIndex for the colour table of this version.
  mutable NearestColorCache nearestColors;

  void markColorTableChanged() { colorTableVersion = nextColorTableVersion(); }
  static uint32_t nextColorTableVersion() {
    static std::atomic<uint32_t> counter{0};
    return ++counter;
  }

  // Row y counted from the top of the picture.
  uint8_t* row(int y) { return bits + size_t(height - 1 - y) * width; }
  const uint8_t* row(int y) const { return bits + size_t(height - 1 - y) * width; }
};

// A logical palette: what the original selected into the window's drawing
// context. On a true-colour display it has no effect on what is shown; it is
// kept so the screen's colour state stays inspectable.
struct LogicalPalette {
  struct Entry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
  };
  uint16_t version = 0x300;
  Entry entries[256] = {};
};

// Where a drawing operation draws: the back buffer or an RGB picture
// (the window, a layer picture, a pan's off-screen picture).
struct DrawTarget {
  BackBuffer* indexed = nullptr;
  RgbView rgb{};

  static DrawTarget of(BackBuffer* buffer) { return DrawTarget{buffer, {}}; }
  static DrawTarget of(RgbView view) { return DrawTarget{nullptr, view}; }
  bool valid() const { return indexed != nullptr || rgb.pixels != nullptr; }
  int width() const { return indexed ? BackBuffer::width : rgb.width; }
  int height() const { return indexed ? BackBuffer::height : rgb.height; }
};

}  // namespace rk
