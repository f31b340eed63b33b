// The text window's frame picture: a bordered, dithered box whose inside
// (where the text goes) is black, as the engine clears it to black.
#pragma once

#include "tools/common/bmp_writer.hpp"

namespace rk::demo {

struct FrameLayout {
  int width = 0, height = 0;    // the whole picture
  int textLeft = 0, textTop = 0;  // the text area inside it
  int textWidth = 0, textHeight = 0;
};

tools::BmpPicture windowFrame(const FrameLayout& layout);

}  // namespace rk::demo
