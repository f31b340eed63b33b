#include "text/font.hpp"

#include <algorithm>
#include <limits>

#include "graphics/color_map.hpp"

namespace rk {

namespace {

// The font's double-byte table has a row for exactly the code page's lead bytes.
constexpr bool leadBytesAgree() {
  for (int byte = 0; byte < 256; ++byte)
    if (hasLeadByteSlot(byte) != isLeadByte(uint8_t(byte))) return false;
  return true;
}
static_assert(leadBytesAgree());

}  // namespace

Glyph TextFont::glyph(const uint8_t* bytes, int count) const { return fontGlyph(bytes, count); }

void drawGlyph(DrawTarget target, int x, int y, const Glyph& glyph, uint32_t rgb) {
  if (!target.valid() || !glyph.rows) return;
  // Wholly outside: also keeps the sums below far from overflow.
  if (x >= target.width() || y >= target.height() || x <= -glyph.width || y <= -kGlyphHeight) return;
  const int left = std::max(0, -x), right = std::min(glyph.width, target.width() - x);
  const int top = std::max(0, -y), bottom = std::min(kGlyphHeight, target.height() - y);
  if (target.indexed) {
    const uint8_t index = nearestColorIndex(*target.indexed, rgb);
    for (int gy = top; gy < bottom; ++gy) {
      uint8_t* row = target.indexed->row(y + gy);
      for (int gx = left; gx < right; ++gx)
        if (glyph.pixel(gx, gy)) row[x + gx] = index;
    }
  } else {
    for (int gy = top; gy < bottom; ++gy) {
      uint32_t* row = target.rgb.row(y + gy);
      for (int gx = left; gx < right; ++gx)
        if (glyph.pixel(gx, gy)) row[x + gx] = rgb;
    }
  }
}

void drawTextAt(const TextFont& font, DrawTarget target, int x, int y, const uint8_t* bytes, int count,
                uint32_t rgb) {
  // Two single-byte characters, when that is what the bytes are, draw side by side.
  for (int at = 0; bytes && at < count;) {
    const Glyph glyph = font.glyph(bytes + at, count - at);
    drawGlyph(target, x, y, glyph, rgb);
    if (x > std::numeric_limits<int>::max() - glyph.width) break;  // nothing further is visible
    x += glyph.width;
    at += characterLength(bytes + at, count - at);
  }
}

}  // namespace rk
