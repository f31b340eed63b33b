// The frame type that crosses the seam: a window onto RGB pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rk {

// A window onto RGB pixels (0x00RRGGBB) owned elsewhere (the window's frame or an RgbImage).
struct RgbView {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  explicit operator bool() const { return pixels != nullptr; }
  uint32_t* row(int y) const { return pixels + size_t(y) * size_t(width); }
};

}  // namespace rk
