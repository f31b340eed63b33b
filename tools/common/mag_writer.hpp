// Writes MAG pictures ("MAKI02  "): for the demo story and for test fixtures.
//
// encodeMag makes the three streams the way a MAG encoder does (each 2-byte
// unit either new pixel bytes or a copy from one of the 15 copy positions);
// writeMag lays a MagFile out as bytes. Tests change single parts of a
// MagFile (the signature, the header's edges, a stream, an offset) to build
// exactly the input they need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/bmp_writer.hpp"

namespace rk::tools {

struct MagPicture {
  int width = 0;   // a multiple of 8 (16 colours) or of 4 (256 colours)
  int height = 0;
  bool colors256 = true;
  std::vector<BmpColor> colors;  // 16 or 256 entries; missing entries are black
  std::vector<uint8_t> indices;  // width * height, top row first
};

// A MAG file in its parts, each as it is written.
struct MagFile {
  std::string signature = "MAKI02  ";
  // Machine code, user name and comment, up to and including the 0x1A.
  std::vector<uint8_t> comment;
  uint8_t screenMode = 0;  // bit 7: 256 colours
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<uint8_t> palette;  // green, red, blue per entry
  std::vector<uint8_t> flagA, flagB, pixels;
  // The header's offsets, from its first byte. The streams are always
  // written after the palette in this order; these only change what the
  // header says (absent: where the stream was written).
  std::optional<uint32_t> flagAOffset, flagBOffset, pixelOffset;
};

// The copy positions of the format: nibble k copies the unit dx units to the
// left and dy rows up (k = 0: new pixel bytes).
struct MagCopyPosition {
  int dx, dy;
};
extern const MagCopyPosition kMagCopyPositions[16];

// Throws std::invalid_argument for a width that is not a whole number of
// flag columns or indices that do not match the size.
MagFile encodeMag(const MagPicture& picture);
std::vector<uint8_t> writeMag(const MagFile& file);
std::vector<uint8_t> writeMag(const MagPicture& picture);

}  // namespace rk::tools
