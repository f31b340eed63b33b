// Nearest-colour answers for one back buffer's colour table, kept with the
// buffer so that mapping a picture does not search 256 entries per pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rk {

// Direct-mapped by colour; filled and emptied by nearestColorIndex.
struct NearestColorCache {
  static constexpr size_t kSlots = 1 << 14;
  uint32_t version = 0;                 // the colour table's version it answers for; 0: none
  std::array<uint32_t, kSlots> keys{};  // rgb | 0x01000000 when filled
  std::array<uint8_t, kSlots> values{};
};

}  // namespace rk
