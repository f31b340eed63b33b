// Nearest-colour mapping of RGB colours into the back buffer's colour table.
#pragma once

#include <cstdint>

#include "graphics/image.hpp"

namespace rk {

// The index of the colour-table entry nearest to rgb (0x00RRGGBB), by
// Euclidean distance, the lowest index winning a tie. Results are cached in
// the buffer for its colour table.
uint8_t nearestColorIndex(const BackBuffer& buffer, uint32_t rgb);

// The colour of a back-buffer index as an RGB pixel.
inline uint32_t colorOfIndex(const BackBuffer& buffer, uint8_t index) {
  const RgbQuad& q = buffer.colorTable[index];
  return makeRgb(q.red, q.green, q.blue);
}

}  // namespace rk
