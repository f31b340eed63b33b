// Writes palettised BMP files: for the demo story's pictures and for test fixtures.
#pragma once

#include <cstdint>
#include <vector>

namespace rk::tools {

struct BmpColor {
  uint8_t red = 0, green = 0, blue = 0;
};

struct BmpPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;            // 1, 4 or 8
  std::vector<BmpColor> colors;    // the colour table (at most 1 << bitsPerPixel entries)
  std::vector<uint8_t> indices;    // width * height colour indices, top row first
};

enum class BmpCompression { None, Rle8, Rle4 };

// The whole file: 14-byte file header, 40-byte info header, colour table, rows.
// The colours-used field holds the colour table's size. Rle8 needs 8 bits per
// pixel and Rle4 needs 4.
std::vector<uint8_t> writeBmp(const BmpPicture& picture,
                              BmpCompression compression = BmpCompression::None);

// The pixel data alone, as writeBmp stores it.
std::vector<uint8_t> encodeUncompressedRows(const BmpPicture& picture);
std::vector<uint8_t> encodeRle8(const BmpPicture& picture);
std::vector<uint8_t> encodeRle4(const BmpPicture& picture);

// A file with the header and colour table of picture (its indices are not
// used) around pixel data given as it stands: for fixtures that need exact
// bytes, such as hand-made RLE streams.
std::vector<uint8_t> writeBmpWithPixelData(const BmpPicture& picture, BmpCompression compression,
                                           const std::vector<uint8_t>& pixelData);

}  // namespace rk::tools
