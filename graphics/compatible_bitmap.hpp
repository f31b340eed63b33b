// Pictures in the window's format, as layers and pans create them.
#pragma once

#include <cstdint>

#include "graphics/image.hpp"

namespace rk {

// Larger pictures are refused, as the old display driver refused bitmaps it
// could not hold: a damaged header must not make us allocate gigabytes.
constexpr int64_t kMaxCompatibleBitmapPixels = int64_t(1) << 24;

inline bool compatibleBitmapFits(int width, int height) {
  return width > 0 && height > 0 && int64_t(width) * height <= kMaxCompatibleBitmapPixels;
}

// A black width x height picture; empty (nothing is drawn into or out of it)
// when the size is not positive or does not fit.
inline RgbImage createCompatibleBitmap(int width, int height) {
  if (!compatibleBitmapFits(width, height)) return RgbImage{};
  return RgbImage(width, height);
}

}  // namespace rk
