#include "tools/common/bmp_writer.hpp"

#include <cstddef>

namespace rk::tools {
using std::size_t;
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::vector<uint8_t> uncompressedRows(const BmpPicture& p) {
  const size_t rowBytes = ((size_t(p.width) * p.bitsPerPixel + 31) / 32) * 4;
  std::vector<uint8_t> rows(rowBytes * size_t(p.height), 0);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = rows.data() + size_t(p.height - 1 - y) * rowBytes;  // bottom-up
    for (int x = 0; x < p.width; ++x) {
      const uint8_t index = p.indices[size_t(y) * p.width + x];
      const int bit = x * p.bitsPerPixel;
      const int shift = 8 - p.bitsPerPixel - (bit % 8);
      row[bit / 8] |= uint8_t((index & ((1 << p.bitsPerPixel) - 1)) << shift);
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> writeBmp(const BmpPicture& picture, BmpCompression compression) {
  (void)compression;  // compressed rows: see rle_writer (added with the loaders' RLE support)
  std::vector<uint8_t> rows = uncompressedRows(picture);
  const uint32_t colorCount = uint32_t(picture.colors.size());
  const uint32_t pixelOffset = 54 + 4 * colorCount;
  const uint32_t fileSize = pixelOffset + uint32_t(rows.size());

  std::vector<uint8_t> out;
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  put32(out, fileSize);
  put32(out, 0);
  put32(out, pixelOffset);
  put32(out, 40);
  put32(out, uint32_t(picture.width));
  put32(out, uint32_t(picture.height));
  put16(out, 1);
  put16(out, uint32_t(picture.bitsPerPixel));
  put32(out, 0);  // no compression
  put32(out, uint32_t(rows.size()));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, colorCount);
  put32(out, 0);
  for (const BmpColor& c : picture.colors) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

}  // namespace rk::tools
