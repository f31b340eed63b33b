// The game's font: 8 x 16 glyphs for the single bytes and 16 x 16 glyphs for
// the double-byte characters of code page 932. The tables are generated at
// build time by tools/fontgen; rows run top to bottom, the most significant
// bit is the leftmost pixel. The engine's text and the desktop backend's own
// menus and boxes both draw with it.
#pragma once

#include <cstdint>

namespace rk {

// Lead bytes 0x81..0x9F then 0xE0..0xFC; trail bytes 0x40..0xFC.
constexpr int kLeadByteCount = 60;
constexpr int kTrailByteFirst = 0x40;
constexpr int kTrailByteCount = 0xFC - kTrailByteFirst + 1;
constexpr bool hasLeadByteSlot(int byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
constexpr int leadByteSlot(int lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// 8 x 16 glyphs of the single bytes: one byte a row.
extern const uint8_t kSingleByteGlyphs[256][16];
// Double-byte character -> entry of kDoubleByteGlyphs; 0 is the empty cell.
extern const uint16_t kDoubleByteIndex[kLeadByteCount][kTrailByteCount];
// 16 x 16 glyphs: two bytes a row, left byte first.
extern const uint8_t kDoubleByteGlyphs[][32];

constexpr int kGlyphHeight = 16;

// One character's picture: kGlyphHeight rows, top to bottom; one byte a row at
// width 8, two bytes (left byte first) at width 16; the most significant bit
// is the leftmost pixel.
struct Glyph {
  int width = 8;  // 8 or 16
  const uint8_t* rows = nullptr;

  bool pixel(int x, int y) const {
    const int bytesPerRow = width / 8;
    return (rows[y * bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
  }
};

// The glyph of the character that starts at bytes[0], reading no more than
// count bytes: 16 wide for a lead byte with a second byte, else 8 wide.
// Codes without a character (lone lead bytes, bad trail bytes, control and
// unmapped bytes, user-defined characters) have an empty glyph.
inline Glyph fontGlyph(const uint8_t* bytes, int count) {
  if (count < 1) return Glyph{8, kSingleByteGlyphs[0]};  // the empty cell of a control byte
  if (count < 2 || !hasLeadByteSlot(bytes[0])) return Glyph{8, kSingleByteGlyphs[bytes[0]]};
  const int trail = bytes[1];
  int entry = 0;
  if (trail >= kTrailByteFirst && trail < kTrailByteFirst + kTrailByteCount)
    entry = kDoubleByteIndex[leadByteSlot(bytes[0])][trail - kTrailByteFirst];
  return Glyph{16, kDoubleByteGlyphs[entry]};
}

}  // namespace rk
