// MAG pictures ("MAKI02  ", 16 or 256 colours): decoding into a packed DIB,
// and drawing one into the back buffer with its own colours.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/dib.hpp"
#include "graphics/display.hpp"

namespace rk {

// A zero-filled packed DIB with its header filled in for a width x height
// picture of bitsPerPixel bits: room for a colour table of 1 << bitsPerPixel
// entries (none for 24 bits) and the rows, both left to the caller. Empty
// when the size is not positive, too large, or memory runs out.
DibBlock AllocDIB(int width, int height, uint16_t bitsPerPixel);

// Bytes per row of a packed DIB: rows are padded to whole 32-bit words.
int DIBRowBytes(std::span<const uint8_t> packedDib);

// Decodes a MAG file into a packed DIB of 4 (16 colours) or 8 (256 colours)
// bits per pixel. On failure shows a stop message whose caption is the file
// name and returns an empty block.
DibBlock LoadMAG(Display& context, const char* name);

// Makes the picture's colours the screen's and draws it into the back buffer
// with its top-left corner at (x, y); nothing is presented. 1 after drawing,
// 0 when LoadMAG failed (the screen is then untouched).
int ShowMAG(Display& context, const char* name, int x, int y);

}  // namespace rk
