/*
 * Draws, in code, the 32 by 32 ARGB pictures the desktop needs: the message box icons, the window
 * icon and an hourglass cursor. blank gives a picture of zero pixels, which count as transparent.
 * put writes opaque pixels and skips any that fall outside the picture, so shapes may spill past
 * the edges. stamp lays out rows of pixel art and disc draws a circle with a rim; the icon
 * builders combine these. messageBoxIcon chooses a builder from bits 4 to 7 of the type.
 */
#include "platform/window_ui/pictures.hpp"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace rk::desktop {

namespace {

// put ORs in full alpha, so every drawn pixel is non-zero, even a black one. at relies on this to
// tell drawn pixels from empty ones.
constexpr uint32_t kOpaque = 0xFF000000;

Picture blank(int width, int height) {
  return Picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0)};
}

void put(Picture& picture, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  picture.argb[size_t(y) * size_t(picture.width) + size_t(x)] = kOpaque | rgb;
}

uint32_t at(const Picture& picture, int x, int y) {
  // Outside the picture reads as empty, so pixels at the border still get their outline in
  // waitCursorPicture.
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
  return picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
}

// Pixel art: '#' marks a pixel of the given colour.
void stamp(Picture& picture, int x, int y, std::initializer_list<const char*> rows, uint32_t rgb) {
  int row = 0;
  for (const char* line : rows) {
    // Each row ends at its own terminator, so rows may differ in length. Any character other than
    // '#' leaves the pixel as it was.
    for (int column = 0; line[column]; ++column) {
      if (line[column] == '#') put(picture, x + column, y + row, rgb);
    }
    ++row;
  }
}

// A disc with a black rim, centred in the icon.
void disc(Picture& picture, uint32_t rgb) {
  // For 32 pixels the centre is 15.5. Pixels up to 14.5 away form the disc, and those beyond 13.3
  // form its black rim, about one pixel wide.
  const double centre = (kIconSize - 1) / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const double distance = std::hypot(x - centre, y - centre);
      if (distance <= 14.5) put(picture, x, y, distance > 13.3 ? 0x000000 : rgb);
    }
  }
}

Picture stopIcon() {
  Picture icon = blank(kIconSize, kIconSize);
  disc(icon, 0xFF0000);
  // For each row i, three pixels around x = i and three around x = 31 - i are set, giving two
  // diagonals that mirror each other about the centre.
  for (int i = 9; i <= 22; ++i) {  // a white cross, three pixels thick
    for (int d = -1; d <= 1; ++d) {
      put(icon, i + d, i, 0xFFFFFF);
      put(icon, 31 - i + d, i, 0xFFFFFF);
    }
  }
  return icon;
}

Picture exclamationIcon() {
  Picture icon = blank(kIconSize, kIconSize);
  const double centre = (kIconSize - 1) / 2.0;
  for (int y = 2; y <= 29; ++y) {
    // The half width grows by 0.55 per row from 0.5 at row 2, reaching 27 * 0.55 + 0.5 = 15.35 at
    // row 29. Pixels within 1.2 of the slanted edge, and the whole bottom row, become the rim.
    const double halfWidth = (y - 2) * 0.55 + 0.5;
    for (int x = 0; x < kIconSize; ++x) {
      const double offset = std::abs(x - centre);
      if (offset > halfWidth) continue;
      const bool rim = offset > halfWidth - 1.2 || y == 29;
      put(icon, x, y, rim ? 0x000000 : 0xFFFF00);
    }
  }
  stamp(icon, 14, 10,
        {"####", "####", "####", "####", "####", "####", "####", "####", ".##.", ".##.", "....", "....", "####",
         "####", "####"},
        0x000000);
  return icon;
}

Picture informationIcon() {
  Picture icon = blank(kIconSize, kIconSize);
  disc(icon, 0xFFFFFF);
  stamp(icon, 12, 6,
        {"...###..", "...###..", "...###..", "........", "........", "######..", "..####..", "...###..",
         "...###..", "...###..", "...###..", "...###..", "...###..", "...###..", "...###..", "########",
         "########"},
        0x0000FF);
  return icon;
}

Picture questionIcon() {
  Picture icon = blank(kIconSize, kIconSize);
  disc(icon, 0xFFFFFF);
  stamp(icon, 11, 6,
        {"..######..", ".########.", "###....###", "###....###", ".......###", "......###.", ".....###..",
         "....###...", "....###...", "....###...", "..........", "..........", "....###...", "....###...",
         "....###..."},
        0x0000FF);
  return icon;
}

}  // namespace

Picture messageBoxIcon(uint32_t type) {
  // Only bits 4 to 7 count, so a type that also sets button bits still gets its icon.
  switch (type & 0xF0) {
    case 0x10: return stopIcon();
    case 0x20: return questionIcon();
    case 0x30: return exclamationIcon();
    case 0x40: return informationIcon();
    default: return Picture{};
  }
}

Picture windowIcon() {
  // A cherry blossom on a night-blue tile.
  Picture icon = blank(kIconSize, kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      // The two-pixel squares at the four corners stay transparent.
      const bool corner = (x < 2 || x > 29) && (y < 2 || y > 29);
      if (!corner) put(icon, x, y, 0x101850);
    }
  }
  const double centre = 15.5;
  const double pi = std::acos(-1.0);
  for (int petal = 0; petal < 5; ++petal) {
    // Five petals spaced 2π/5 apart, the first straight up, since y grows downward. Each petal
    // centre is 7.5 pixels from the middle. Later petals overwrite earlier ones where they
    // overlap, and the yellow centre is drawn last, over all of them.
    const double angle = -pi / 2 + petal * 2 * pi / 5;
    const double px = centre + 7.5 * std::cos(angle);
    const double py = centre + 7.5 * std::sin(angle);
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        const double distance = std::hypot(x - px, y - py);
        if (distance <= 6.2) put(icon, x, y, distance > 5.2 ? 0xE0609A : 0xFFB8D8);
      }
    }
  }
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      if (std::hypot(x - centre, y - centre) <= 2.8) put(icon, x, y, 0xFFE040);
    }
  }
  return icon;
}

Picture waitCursorPicture(int& hotX, int& hotY) {
  // Black frame and sand, white glass; then a white rim so it shows on black.
  Picture shape = blank(kIconSize, kIconSize);
  constexpr int left = 1, top = 1, width = 16, height = 24;
  for (int x = left; x < left + width; ++x) {
    for (int y : {top, top + 1, top + height - 2, top + height - 1}) put(shape, x, y, 0x000000);
  }
  // middle = 1 + 12 - 0.5 = 12.5. The half width is 1.5 there and 1.5 + 5.5 = 7 at rows 3 and 22.
  // At those rows the glass spans x 2 to 15, inside the 16-wide frame.
  const double middle = top + height / 2.0 - 0.5;
  for (int y = top + 2; y < top + height - 2; ++y) {
    const double halfWidth = 1.5 + 5.5 * std::abs(y - middle) / (middle - top - 2);
    const int from = int(std::lround(left + width / 2.0 - halfWidth));
    const int to = int(std::lround(left + width / 2.0 + halfWidth)) - 1;
    for (int x = from; x <= to; ++x) {
      const bool rim = x == from || x == to;
      const bool sand = (y > middle + 4) || (y < middle - 5 && y > top + 4);
      put(shape, x, y, rim || sand ? 0x000000 : 0xFFFFFF);
    }
  }
  // Outline pixels are tested against shape, not cursor, so newly added white pixels do not grow
  // the outline further; it stays one pixel wide.
  Picture cursor = shape;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      if (at(shape, x, y)) continue;
      const bool touches = at(shape, x - 1, y) || at(shape, x + 1, y) || at(shape, x, y - 1) || at(shape, x, y + 1);
      if (touches) put(cursor, x, y, 0xFFFFFF);
    }
  }
  // The hot spot is (9, 13), the hourglass's middle.
  hotX = left + width / 2;
  hotY = top + height / 2;
  return cursor;
}

}  // namespace rk::desktop
