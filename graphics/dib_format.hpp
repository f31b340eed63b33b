// Packed device-independent bitmaps (a BMP file from byte 14 on): the info
// header, the colour table and the pixel rows, and the checks that make them
// safe to draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/image.hpp"

namespace rk {

constexpr size_t kDibFileHeaderSize = 14;
constexpr size_t kDibInfoHeaderSize = 40;  // the colour table always starts here
constexpr uint32_t kDibUncompressed = 0;
constexpr uint32_t kDibRle8 = 1;
constexpr uint32_t kDibRle4 = 2;

// Little-endian fields of a BMP file or a packed DIB; the caller checks that
// they lie inside the block.
uint16_t dibRead16(std::span<const uint8_t> bytes, size_t at);
uint32_t dibRead32(std::span<const uint8_t> bytes, size_t at);

// The colours-used field, or when it is 0, 1 shifted left by the low byte of
// the bits-per-pixel field (UINT32_MAX where that shift leaves 32 bits).
// 0 for a block too short to hold the header.
uint32_t dibColorCount(std::span<const uint8_t> packedDib);

// The picture's colour table as a logical palette: entries 0 .. N - 1 from the
// table (red, green, blue), the rest black; every flag 0. Only entries that
// lie inside the block are read.
LogicalPalette CreateDIBPalette(std::span<const uint8_t> packedDib);

// A packed DIB that has passed the checks for drawing.
struct DibPicture {
  int32_t width = 0;
  int32_t height = 0;                   // as stored: positive means bottom-up rows
  int bitsPerPixel = 0;                 // 1, 4 or 8
  uint32_t compression = kDibUncompressed;
  uint32_t colorCount = 0;              // at most 256
  std::span<const uint8_t> colorTable;  // colorCount entries: blue, green, red, reserved
  std::span<const uint8_t> pixels;      // from the end of the colour table to the end of the block
};

// True, with picture filled, when the block can be drawn without reading past
// its end: 1, 4 or 8 bits per pixel, at most 256 colours, the colour table
// inside the block, and either uncompressed with every row present or RLE8
// (8 bits, bottom-up) or RLE4 (4 bits, bottom-up). A width or height of 0,
// or a negative width, is a picture with nothing to draw.
bool parseDrawableDib(std::span<const uint8_t> packedDib, DibPicture& picture);

// Draws the whole picture with its top-left corner at (x, y), cut at the
// target's edges. Into the back buffer each pixel gets the index of the
// nearest colour in the buffer's colour table; into an RGB picture its colour.
// Indices past the colour table draw black. Pixels that RLE data skips keep
// what the target held.
void drawDib(DrawTarget target, const DibPicture& picture, int x, int y);

}  // namespace rk
