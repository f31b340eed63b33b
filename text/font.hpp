// The game's one font: fixed-pitch bitmap glyphs for code page 932 text,
// 8 x 16 for single-byte characters, 16 x 16 for double-byte ones.
#pragma once

#include <cstdint>

#include "graphics/image.hpp"
#include "resources/font_data.hpp"
#include "text/shift_jis.hpp"

namespace rk {

class TextFont {
 public:
  // The glyphs are the one built-in face: the engine's text cell is 8 x 16.
  // The glyph of the character that starts at bytes[0], reading no more than
  // count bytes: 16 wide for a lead byte with a second byte, else 8 wide.
  // Codes without a character (lone lead bytes, bad trail bytes, control and
  // unmapped bytes, user-defined characters) have an empty glyph.
  Glyph glyph(const uint8_t* bytes, int count) const;
};

// Sets the glyph's pixels to rgb (0x00RRGGBB; on the back buffer the nearest
// colour-table entry), the cell's top-left at (x, y); the rest of the cell is
// left as it was. Clipped to the target.
void drawGlyph(DrawTarget target, int x, int y, const Glyph& glyph, uint32_t rgb);

// The text colour: white, or on the back buffer its nearest entry.
constexpr uint32_t kTextColor = 0xFFFFFF;

// Draws count bytes of Shift-JIS text (a character, or a line of them side by
// side) at (x, y) in rgb on a transparent background.
void drawTextAt(const TextFont& font, DrawTarget target, int x, int y, const uint8_t* bytes, int count,
                uint32_t rgb = kTextColor);

}  // namespace rk
