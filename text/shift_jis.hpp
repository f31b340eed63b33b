// Facts of Shift-JIS (code page 932) text that the engine, the font and the
// tools step through.
#pragma once

#include <cstdint>

namespace rk {

// Shift-JIS lead bytes begin a two-byte, full-width character.
constexpr bool isLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The number of bytes (1 or 2) of the character that starts at bytes[0],
// given that count bytes are there.
inline int characterLength(const uint8_t* bytes, int count) {
  return count >= 2 && isLeadByte(bytes[0]) ? 2 : 1;
}

}  // namespace rk
