#include "graphics/color_map.hpp"

#include <array>

namespace rk {
namespace {

// A direct-mapped cache keyed by colour, valid for one colour table.
struct ColorCache {
  static constexpr size_t kSlots = 1 << 14;
  const BackBuffer* buffer = nullptr;
  uint32_t version = 0;
  std::array<uint32_t, kSlots> keys{};  // rgb | 0x01000000 when filled
  std::array<uint8_t, kSlots> values{};

  void resetFor(const BackBuffer& b) {
    buffer = &b;
    version = b.colorTableVersion;
    keys.fill(0);
  }
};

thread_local ColorCache cache;

uint8_t searchNearest(const BackBuffer& buffer, uint32_t rgb) {
  const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = buffer.colorTable[i];
    const int dr = r - q.red, dg = g - q.green, db = b - q.blue;
    const int distance = dr * dr + dg * dg + db * db;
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
  if (cache.buffer != &buffer || cache.version != buffer.colorTableVersion) cache.resetFor(buffer);
  const size_t slot = ((rgb * 2654435761u) >> 18) & (ColorCache::kSlots - 1);
  const uint32_t key = rgb | 0x01000000u;
  if (cache.keys[slot] == key) return cache.values[slot];
  const uint8_t index = searchNearest(buffer, rgb);
  cache.keys[slot] = key;
  cache.values[slot] = index;
  return index;
}

}  // namespace rk
