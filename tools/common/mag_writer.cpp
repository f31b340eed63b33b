/*
 * Turns a palettised picture into the parts of a MAG file, then lays those parts out as bytes.
 * encodeMag regroups the pixels into 2-byte units. Each unit is either matched to an equal unit at
 * a copy position or written to the pixel stream. Each column's flag byte is XORed with the same
 * column's byte from the row above, and only changed bytes go to flag B, which flag A marks bit by
 * bit. writeMag writes the signature, comment, 32-byte header, palette and the three streams, in
 * that order.
 */
#include "tools/common/mag_writer.hpp"
#include "tools/common/little_endian.hpp"

#include <cstddef>
#include <stdexcept>

namespace rk::tools {
using std::size_t;

// Entry 0 means new pixel bytes; entries 1 to 15 are tried in this order, so the first listed
// match wins.
const MagCopyPosition kMagCopyPositions[16] = {
    {0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
    {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16},
};

namespace {

// Three zero bytes and the screen mode, four 16-bit edges, then five 32-bit offsets and sizes: 4 +
// 8 + 20 = 32.
constexpr size_t kHeaderSize = 32;

// The picture as rows of 2-byte units, as the decoder produces them.
std::vector<uint16_t> unitsOf(const MagPicture& p, int unitsPerRow) {
  std::vector<uint16_t> units(size_t(unitsPerRow) * size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.indices.data() + size_t(y) * size_t(p.width);
    for (int u = 0; u < unitsPerRow; ++u) {
      uint8_t first, second;
      // In 256 colours a unit is two pixels, one byte each; in 16 colours it is four pixels, two
      // to a byte, with the left pixel in the high nibble.
      if (p.colors256) {
        first = row[2 * u];
        second = row[2 * u + 1];
      } else {
        const uint8_t* q = row + 4 * u;
        first = uint8_t((q[0] << 4) | (q[1] & 0x0F));
        second = uint8_t((q[2] << 4) | (q[3] & 0x0F));
      }
      // The first byte goes in the low half so that put16 writes it first.
      units[size_t(y) * size_t(unitsPerRow) + size_t(u)] = uint16_t(first | (second << 8));
    }
  }
  return units;
}

}  // namespace

MagFile encodeMag(const MagPicture& p) {
  // A flag byte covers two units: 4 pixels in 256 colours, 8 pixels in 16 colours.
  const int pixelsPerColumn = p.colors256 ? 4 : 8;
  if (p.width <= 0 || p.height <= 0 || p.width % pixelsPerColumn != 0)
    throw std::invalid_argument("MAG width must be a positive multiple of the flag column");
  if (p.indices.size() != size_t(p.width) * size_t(p.height))
    throw std::invalid_argument("MAG indices do not match the picture size");

  MagFile file;
  const std::string machineAndUser = "RKDNrinkaden          ";  // 4 + 18 bytes
  file.comment.assign(machineAndUser.begin(), machineAndUser.end());
  file.comment.push_back(0x1A);
  file.screenMode = p.colors256 ? 0x80 : 0x00;
  // x1 and y1 are the inclusive right and bottom edges, so a 640 x 400 picture stores 639 and 399.
  file.x1 = int16_t(p.width - 1);
  file.y1 = int16_t(p.height - 1);
  const size_t colorCount = p.colors256 ? 256 : 16;
  for (size_t i = 0; i < colorCount; ++i) {
    const BmpColor c = i < p.colors.size() ? p.colors[i] : BmpColor{};
    file.palette.insert(file.palette.end(), {c.green, c.red, c.blue});
  }

  const int columns = p.width / pixelsPerColumn;
  const int unitsPerRow = 2 * columns;
  const std::vector<uint16_t> units = unitsOf(p, unitsPerRow);
  auto unitAt = [&](int y, int u) { return units[size_t(y) * size_t(unitsPerRow) + size_t(u)]; };

  std::vector<uint8_t> flagRow(size_t(columns), 0);
  int bitsInByte = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int c = 0; c < columns; ++c) {
      uint8_t flag = 0;
      for (int half = 0; half < 2; ++half) {
        const int u = 2 * c + half;
        int nibble = 0;
        // Positions left of the row start or above the top row are skipped; the first position
        // holding an equal unit sets the nibble.
        for (int k = 1; k < 16 && nibble == 0; ++k) {
          const MagCopyPosition at = kMagCopyPositions[k];
          if (u - at.dx >= 0 && y - at.dy >= 0 && unitAt(y - at.dy, u - at.dx) == unitAt(y, u))
            nibble = k;
        }
        if (nibble == 0) put16(file.pixels, unitAt(y, u));
        // The column's left unit takes the high nibble.
        flag = uint8_t(flag | (nibble << (half == 0 ? 4 : 0)));
      }
      // flagRow starts at zero, so the first row's flags are stored as they are.
      const uint8_t change = flag ^ flagRow[size_t(c)];
      flagRow[size_t(c)] = flag;
      if (bitsInByte == 0) file.flagA.push_back(0);
      if (change != 0) {
        // Flag A has one bit per flag byte, highest bit first, and bitsInByte runs on across rows:
        // 3 columns by 3 rows give 9 bits in 2 bytes.
        file.flagA.back() = uint8_t(file.flagA.back() | (0x80 >> bitsInByte));
        file.flagB.push_back(change);
      }
      bitsInByte = (bitsInByte + 1) % 8;
    }
  }
  return file;
}

std::vector<uint8_t> writeMag(const MagFile& f) {
  std::vector<uint8_t> out(f.signature.begin(), f.signature.end());
  out.insert(out.end(), f.comment.begin(), f.comment.end());

  // The streams follow the palette in this order; a given offset only changes the header.
  const uint32_t flagAAt = uint32_t(kHeaderSize + f.palette.size());
  const uint32_t flagBAt = uint32_t(flagAAt + f.flagA.size());
  const uint32_t pixelsAt = uint32_t(flagBAt + f.flagB.size());
  const uint32_t flagA = f.flagAOffset.value_or(flagAAt);
  const uint32_t flagB = f.flagBOffset.value_or(flagBAt);
  const uint32_t pixels = f.pixelOffset.value_or(pixelsAt);

  out.insert(out.end(), {0x00, 0x00, 0x00, f.screenMode});
  for (int16_t edge : {f.x0, f.y0, f.x1, f.y1}) put16(out, uint16_t(edge));
  put32(out, flagA);
  put32(out, flagB);
  put32(out, uint32_t(f.flagB.size()));
  put32(out, pixels);
  put32(out, uint32_t(f.pixels.size()));
  out.insert(out.end(), f.palette.begin(), f.palette.end());
  out.insert(out.end(), f.flagA.begin(), f.flagA.end());
  out.insert(out.end(), f.flagB.begin(), f.flagB.end());
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  return out;
}

std::vector<uint8_t> writeMag(const MagPicture& picture) { return writeMag(encodeMag(picture)); }

}  // namespace rk::tools
