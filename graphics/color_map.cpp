/*
 * Maps an RGB colour to the nearest back-buffer colour-table index by squared distance over red,
 * green and blue. Results are cached in a hashed table on the buffer, which is wiped whenever
 * colorTableVersion changes.
 */
#include "graphics/color_map.hpp"

namespace rk {
namespace {

uint8_t searchNearest(const BackBuffer& buffer, uint32_t rgb) {
  const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = buffer.colorTable[i];
    const int dr = r - q.red, dg = g - q.green, db = b - q.blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Strict less-than keeps the lowest index among equal distances; an exact match ends the
    // search.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return uint8_t(best);
}

}  // namespace

uint8_t nearestColorIndex(const BackBuffer& buffer, uint32_t rgb) {
  rgb &= 0xFFFFFF;
  NearestColorCache& cache = buffer.nearestColors;
  if (cache.version != buffer.colorTableVersion) {
    cache.version = buffer.colorTableVersion;
    cache.keys.fill(0);
  }
  const size_t slot = ((rgb * 2654435761u) >> 18) & (NearestColorCache::kSlots - 1);
  // Bit 24 marks a slot as filled, so a wiped slot holding 0 never passes for black.
  const uint32_t key = rgb | 0x01000000u;
  if (cache.keys[slot] == key) return cache.values[slot];
  const uint8_t index = searchNearest(buffer, rgb);
  cache.keys[slot] = key;
  cache.values[slot] = index;
  return index;
}

}  // namespace rk
