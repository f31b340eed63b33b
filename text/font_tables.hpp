// The font's glyph tables, generated at build time by tools/fontgen.
// Rows run top to bottom, the most significant bit is the leftmost pixel.
#pragma once

#include <cstdint>

namespace rk {

// Lead bytes 0x81..0x9F then 0xE0..0xFC; trail bytes 0x40..0xFC.
constexpr int kLeadByteCount = 60;
constexpr int kTrailByteFirst = 0x40;
constexpr int kTrailByteCount = 0xFC - kTrailByteFirst + 1;
constexpr int leadByteSlot(int lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// 8 x 16 glyphs of the single bytes: one byte a row.
extern const uint8_t kSingleByteGlyphs[256][16];
// Double-byte character -> entry of kDoubleByteGlyphs; 0 is the empty cell.
extern const uint16_t kDoubleByteIndex[kLeadByteCount][kTrailByteCount];
// 16 x 16 glyphs: two bytes a row, left byte first.
extern const uint8_t kDoubleByteGlyphs[][32];

}  // namespace rk
