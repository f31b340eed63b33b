#include "demo/window_frame.hpp"

#include <algorithm>

#include "demo/story_palette.hpp"

namespace rk::demo {
namespace {

bool inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

tools::BmpPicture windowFrame(const FrameLayout& f) {
  tools::BmpPicture picture;
  picture.width = f.width;
  picture.height = f.height;
  picture.colors = storyPalette();
  picture.indices.assign(size_t(f.width) * size_t(f.height), kBlack);

  const int textRight = f.textLeft + f.textWidth, textBottom = f.textTop + f.textHeight;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const int edge = std::min(std::min(x, f.width - 1 - x), std::min(y, f.height - 1 - y));
      const bool corner = (x == 0 || x == f.width - 1) && (y == 0 || y == f.height - 1);
      uint8_t color;
      if (corner)
        color = kBlack;  // a softly rounded outline
      else if (edge == 0)
        color = blueRamp(20);
      else if (edge == 1)
        color = blueRamp(12);
      else if (inside(x, y, f.textLeft, f.textTop, textRight, textBottom))
        color = kBlack;
      else if (inside(x, y, f.textLeft - 2, f.textTop - 2, textRight + 2, textBottom + 2))
        color = blueRamp(9);  // a thin line around the text area
      else
        // A checkerboard of two dark blues that brighten downwards: it reads
        // as a tinted, see-through panel on a 256-colour screen.
        color = blueRamp((x + y) % 2 == 0 ? 2 + 4 * y / f.height : 4 * y / f.height);
      picture.indices[size_t(y) * size_t(f.width) + size_t(x)] = color;
    }
  }
  return picture;
}

}  // namespace rk::demo
