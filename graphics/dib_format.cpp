/*
 * Reads BMP info-header fields from a packed DIB and turns them into a colour count, a logical
 * palette or a checked DibPicture. parseDrawableDib accepts only what drawDib can walk without
 * reading past the block. Its spans point into the caller's block, so the block must outlive the
 * picture.
 */
#include "graphics/dib_format.hpp"

#include "platform/little_endian.hpp"

namespace rk {

// No bounds check is made here; callers first make sure the block holds at least 40 bytes.
uint16_t dibRead16(std::span<const uint8_t> b, size_t at) { return readLe16(b.data() + at); }
uint32_t dibRead32(std::span<const uint8_t> b, size_t at) { return readLe32(b.data() + at); }

namespace {

// Header fields, as packed offsets.
constexpr size_t kWidthField = 4;
constexpr size_t kHeightField = 8;
constexpr size_t kBitsPerPixelField = 14;
constexpr size_t kCompressionField = 16;
constexpr size_t kColorsUsedField = 32;

}  // namespace

uint32_t dibColorCount(std::span<const uint8_t> packedDib) {
  if (packedDib.size() < kDibInfoHeaderSize) return 0;
  const uint32_t colorsUsed = dibRead32(packedDib, kColorsUsedField);
  if (colorsUsed != 0) return colorsUsed;
  // Only the low byte counts. 8 bits gives 256, while 32 gives UINT32_MAX because a 32-bit shift
  // would be undefined.
  const unsigned shift = dibRead16(packedDib, kBitsPerPixelField) & 0xFF;
  return shift < 32 ? uint32_t(1) << shift : UINT32_MAX;
}

LogicalPalette CreateDIBPalette(std::span<const uint8_t> packedDib) {
  LogicalPalette palette;
  if (packedDib.size() < kDibInfoHeaderSize) return palette;
  const size_t inBlock = (packedDib.size() - kDibInfoHeaderSize) / 4;
  size_t count = dibColorCount(packedDib);
  if (count > 256) count = 256;
  if (count > inBlock) count = inBlock;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDibInfoHeaderSize + 4 * i;
    // The table stores blue, green, red in that order; the palette wants red, green, blue with
    // flags 0.
    palette.entries[i] = {packedDib[at + 2], packedDib[at + 1], packedDib[at], 0};
  }
  return palette;
}

bool parseDrawableDib(std::span<const uint8_t> packedDib, DibPicture& picture) {
  if (packedDib.size() < kDibInfoHeaderSize) return false;
  DibPicture p;
  p.width = int32_t(dibRead32(packedDib, kWidthField));
  p.height = int32_t(dibRead32(packedDib, kHeightField));
  p.bitsPerPixel = dibRead16(packedDib, kBitsPerPixelField);
  p.compression = dibRead32(packedDib, kCompressionField);
  p.colorCount = dibColorCount(packedDib);

  if (p.bitsPerPixel != 1 && p.bitsPerPixel != 4 && p.bitsPerPixel != 8) return false;
  // A table over 256 entries is refused even for 1-bit pictures, for example colours-used 300.
  if (p.colorCount > 256) return false;
  const size_t tableEnd = kDibInfoHeaderSize + 4 * size_t(p.colorCount);
  if (tableEnd > packedDib.size()) return false;
  p.colorTable = packedDib.subspan(kDibInfoHeaderSize, 4 * size_t(p.colorCount));
  p.pixels = packedDib.subspan(tableEnd);

  switch (p.compression) {
    case kDibUncompressed: {
      if (p.width > 0 && p.height != 0) {
        // Rows are padded to 4 bytes: 10 pixels at 4 bits is 40 bits, giving (40 + 31) / 32 * 4 =
        // 8 bytes. The 64-bit arithmetic cannot overflow.
        const uint64_t rowBytes = (uint64_t(p.width) * uint64_t(p.bitsPerPixel) + 31) / 32 * 4;
        // Negating through int64_t keeps INT32_MIN from overflowing.
        const uint64_t rows = p.height > 0 ? uint64_t(p.height) : uint64_t(-int64_t(p.height));
        if (rowBytes * rows > p.pixels.size()) return false;
      }
      break;
    }
    case kDibRle8:
      // RLE streams must be bottom-up, as drawRle walks them; their length is not checked because
      // drawRle stops at the end of the data.
      if (p.bitsPerPixel != 8 || p.height < 0) return false;
      break;
    case kDibRle4:
      if (p.bitsPerPixel != 4 || p.height < 0) return false;
      break;
    default:
      return false;
  }
  // The picture is written only on success, so a refused block leaves the caller's picture
  // untouched.
  picture = p;
  return true;
}

}  // namespace rk
