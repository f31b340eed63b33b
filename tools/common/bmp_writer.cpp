/*
 * Builds palettised BMP files in memory. writeBmp picks a pixel encoder by compression, and
 * writeBmpWithPixelData wraps whatever pixel bytes it is given in the two headers and the colour
 * table. The picture's indices are read top row first and written bottom row first. Both RLE
 * encoders share one row walk that splits each row into repeats and differing stretches; they
 * differ only in how a run or a stretch becomes bytes.
 */
#include "tools/common/bmp_writer.hpp"
#include "tools/common/little_endian.hpp"

#include <cstddef>

namespace rk::tools {
using std::size_t;
namespace {

// The BMP compression field: 1 for 8-bit RLE, 2 for 4-bit RLE, 0 for uncompressed rows.
uint32_t compressionCode(BmpCompression compression) {
  switch (compression) {
    case BmpCompression::Rle8: return 1;
    case BmpCompression::Rle4: return 2;
    case BmpCompression::None: break;
  }
  return 0;
}

uint8_t pixelAt(const BmpPicture& p, int x, int y) { return p.indices[size_t(y) * p.width + x]; }

// Length of the run of equal pixels starting at x, at most limit.
int runLength(const BmpPicture& p, int x, int y, int limit) {
  // Counting starts at 1, so a lone pixel inside the row gives 1 and never 0.
  int n = 1;
  while (x + n < p.width && n < limit && pixelAt(p, x + n, y) == pixelAt(p, x, y)) ++n;
  return n;
}

// Length of the stretch without repeats starting at x, at most limit:
// the pixels that absolute mode should carry.
int literalLength(const BmpPicture& p, int x, int y, int limit) {
  // A pixel joins the stretch only while it differs from its right neighbour: for the row 1, 2, 3,
  // 3 from x = 0 this gives 2, since the pixel at x = 2 starts a repeat.
  int n = 0;
  while (x + n < p.width && n < limit && runLength(p, x + n, y, 2) < 2) ++n;
  return n;
}

// Both RLE encodings share the row walk: repeats become encoded runs,
// stretches of three or more differing pixels become absolute runs.
template <typename EncodeRun, typename EncodeAbsolute>
std::vector<uint8_t> encodeRle(const BmpPicture& p, EncodeRun encodeRun,
                               EncodeAbsolute encodeAbsolute) {
  std::vector<uint8_t> out;
  for (int y = p.height - 1; y >= 0; --y) {  // bottom row first
    int x = 0;
    while (x < p.width) {
      const int literal = literalLength(p, x, y, 255);
      // Absolute mode needs at least three pixels, because a count of 0, 1 or 2 after a zero byte
      // is read as end of line, end of bitmap or a position move. Shorter stretches go out as runs
      // of one: the row 1, 2, 3, 3 becomes runs of 1, 1 and 2.
      if (literal >= 3) {
        encodeAbsolute(out, x, y, literal);
        x += literal;
      } else {
        const int run = runLength(p, x, y, 255);
        encodeRun(out, pixelAt(p, x, y), run);
        x += run;
      }
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);  // end of bitmap after the top row, else end of line
  }
  // A picture with no rows still gets its end-of-bitmap marker.
  if (p.height <= 0) {
    out.push_back(0);
    out.push_back(1);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> encodeUncompressedRows(const BmpPicture& p) {
  // Each row is padded to a multiple of four bytes: a 4-bit row of 10 pixels has 40 bits, (40 +
  // 31) / 32 = 2 words, so 8 bytes.
  const size_t rowBytes = ((size_t(p.width) * p.bitsPerPixel + 31) / 32) * 4;
  std::vector<uint8_t> rows(rowBytes * size_t(p.height), 0);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = rows.data() + size_t(p.height - 1 - y) * rowBytes;  // bottom-up
    for (int x = 0; x < p.width; ++x) {
      const uint8_t index = pixelAt(p, x, y);
      const int bit = x * p.bitsPerPixel;
      // The leftmost pixel takes the highest bits: at 4 bits per pixel, x = 0 shifts by 4 and x =
      // 1 by 0.
      const int shift = 8 - p.bitsPerPixel - (bit % 8);
      row[bit / 8] |= uint8_t((index & ((1 << p.bitsPerPixel) - 1)) << shift);
    }
  }
  return rows;
}

std::vector<uint8_t> encodeRle8(const BmpPicture& p) {
  return encodeRle(
      p,
      [](std::vector<uint8_t>& out, uint8_t value, int count) {
        out.push_back(uint8_t(count));
        out.push_back(value);
      },
      [&p](std::vector<uint8_t>& out, int x, int y, int count) {
        out.push_back(0);
        out.push_back(uint8_t(count));
        for (int i = 0; i < count; ++i) out.push_back(pixelAt(p, x + i, y));
        if (count % 2) out.push_back(0);  // absolute runs end on a 16-bit boundary
      });
}

std::vector<uint8_t> encodeRle4(const BmpPicture& p) {
  return encodeRle(
      p,
      [](std::vector<uint8_t>& out, uint8_t value, int count) {
        out.push_back(uint8_t(count));
        // The run's byte holds the colour in both nibbles, so all count pixels decode to the same
        // index.
        out.push_back(uint8_t(((value & 0x0F) << 4) | (value & 0x0F)));
      },
      [&p](std::vector<uint8_t>& out, int x, int y, int count) {
        out.push_back(0);
        out.push_back(uint8_t(count));
        // The count pixels are packed two to a byte, high nibble first; an odd count leaves a zero
        // low nibble in the last byte.
        const int bytes = (count + 1) / 2;
        for (int i = 0; i < bytes; ++i) {
          const uint8_t high = pixelAt(p, x + 2 * i, y) & 0x0F;
          const uint8_t low = 2 * i + 1 < count ? pixelAt(p, x + 2 * i + 1, y) & 0x0F : 0;
          out.push_back(uint8_t((high << 4) | low));
        }
        if (bytes % 2) out.push_back(0);  // absolute runs end on a 16-bit boundary
      });
}

std::vector<uint8_t> writeBmpWithPixelData(const BmpPicture& picture, BmpCompression compression,
                                           const std::vector<uint8_t>& pixelData) {
  const uint32_t colorCount = uint32_t(picture.colors.size());
  // 54 is the 14-byte file header plus the 40-byte info header; each colour table entry takes 4
  // bytes.
  const uint32_t pixelOffset = 54 + 4 * colorCount;
  const uint32_t fileSize = pixelOffset + uint32_t(pixelData.size());

  std::vector<uint8_t> out;
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  put32(out, fileSize);
  put32(out, 0);
  put32(out, pixelOffset);
  put32(out, 40);
  put32(out, uint32_t(picture.width));
  // A positive height marks bottom-up rows, the order the encoders write.
  put32(out, uint32_t(picture.height));
  put16(out, 1);
  put16(out, uint32_t(picture.bitsPerPixel));
  put32(out, compressionCode(compression));
  put32(out, uint32_t(pixelData.size()));
  // 2835 pixels per metre each way, about 72 dots per inch.
  put32(out, 2835);
  put32(out, 2835);
  put32(out, colorCount);
  put32(out, 0);
  for (const BmpColor& c : picture.colors) {
    // Table entries are stored blue, green, red, then a reserved zero byte.
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  return out;
}

std::vector<uint8_t> writeBmp(const BmpPicture& picture, BmpCompression compression) {
  switch (compression) {
    case BmpCompression::Rle8: return writeBmpWithPixelData(picture, compression, encodeRle8(picture));
    case BmpCompression::Rle4: return writeBmpWithPixelData(picture, compression, encodeRle4(picture));
    case BmpCompression::None: break;
  }
  return writeBmpWithPixelData(picture, compression, encodeUncompressedRows(picture));
}

}  // namespace rk::tools
