// Drawing of packed DIBs: uncompressed 1-, 4- and 8-bit rows, RLE8 and RLE4.
#include <algorithm>
#include <cstdint>

#include "graphics/color_map.hpp"
#include "graphics/dib_format.hpp"
#include "graphics/unchecked_rows.hpp"

namespace rk {
namespace {

// Writes picture indices into the back buffer, through a map to its indices.
struct IndexedWriter {
  BackBuffer& buffer;
  uint8_t map[256];
  uint8_t* row(int y) { return buffer.row(y); }
};

// Writes picture indices into an RGB picture as their colours.
struct RgbWriter {
  RgbView view;
  uint32_t map[256];
  uint32_t* row(int y) { return view.row(y); }
};

// The picture's place in the target and the part of it that is visible.
struct Placement {
  int64_t x, y;                        // the picture's top-left corner in the target
  int64_t firstColumn, endColumn;      // visible picture columns
  int64_t firstRow, endRow;            // visible picture rows, counted from the top
};

Placement place(const DibPicture& p, int x, int y, DrawTarget target) {
  const int64_t height = p.height < 0 ? -int64_t(p.height) : p.height;
  Placement at{x, y, 0, 0, 0, 0};
  at.firstColumn = std::max<int64_t>(0, -at.x);
  at.endColumn = std::min<int64_t>(p.width, target.width() - at.x);
  at.firstRow = std::max<int64_t>(0, -at.y);
  at.endRow = std::min<int64_t>(height, target.height() - at.y);
  return at;
}

uint8_t pixelOfRow(const uint8_t* row, int bitsPerPixel, int64_t column) {
  switch (bitsPerPixel) {
    case 8: return row[column];
    case 4: return (column & 1) ? row[column / 2] & 0x0F : row[column / 2] >> 4;
    default: return (row[column / 8] >> (7 - (column & 7))) & 1;
  }
}

template <typename Pixel>
RK_UNCHECKED_ROW void mapPictureRow(Pixel* out, const uint8_t* in, int64_t count,
                                    const Pixel (&map)[256]) {
  for (int64_t c = 0; c < count; ++c) out[c] = map[in[c]];
}

template <typename Writer>
void drawUncompressed(Writer& writer, const DibPicture& p, const Placement& at) {
  const int64_t height = p.height < 0 ? -int64_t(p.height) : p.height;
  const size_t rowBytes = size_t((uint64_t(p.width) * uint64_t(p.bitsPerPixel) + 31) / 32 * 4);
  for (int64_t r = at.firstRow; r < at.endRow; ++r) {
    const int64_t stored = p.height > 0 ? height - 1 - r : r;
    const uint8_t* in = p.pixels.data() + size_t(stored) * rowBytes;
    auto* out = writer.row(int(at.y + r));
    if (p.bitsPerPixel == 8) {
      const int64_t count = at.endColumn - at.firstColumn;
      checkRow(in + at.firstColumn, count);
      checkRow(out + at.x + at.firstColumn, count);
      mapPictureRow(out + at.x + at.firstColumn, in + at.firstColumn, count, writer.map);
    } else {
      for (int64_t c = at.firstColumn; c < at.endColumn; ++c)
        out[at.x + c] = writer.map[pixelOfRow(in, p.bitsPerPixel, c)];
    }
  }
}

// Walks an RLE stream (rows bottom-up) and writes the pixels that are both
// inside the picture and visible. Stops at the end of the bitmap, at the end
// of the data, or once the position has left the picture's top.
template <typename Writer>
void drawRle(Writer& writer, const DibPicture& p, const Placement& at) {
  const bool fourBit = p.compression == kDibRle4;
  const std::span<const uint8_t> data = p.pixels;
  const int64_t height = p.height;
  int64_t column = 0;
  int64_t rowFromBottom = 0;

  // Pixel i of a run starting at column is nibble/byte valueAt(i).
  auto drawRun = [&](int64_t count, auto valueAt) {
    const int64_t top = height - 1 - rowFromBottom;
    if (top >= at.firstRow && top < at.endRow) {
      auto* out = writer.row(int(at.y + top));
      const int64_t from = std::max(column, at.firstColumn);
      const int64_t to = std::min(column + count, at.endColumn);
      for (int64_t c = from; c < to; ++c) out[at.x + c] = writer.map[valueAt(c - column)];
    }
    column += count;
  };

  size_t pos = 0;
  while (pos + 2 <= data.size() && rowFromBottom < height) {
    const uint8_t first = data[pos], second = data[pos + 1];
    pos += 2;
    if (first > 0) {  // encoded run: one byte repeated, or two nibbles alternating
      if (fourBit) {
        drawRun(first, [&](int64_t i) { return (i & 1) ? second & 0x0F : second >> 4; });
      } else {
        drawRun(first, [&](int64_t) { return second; });
      }
    } else if (second == 0) {  // end of line
      column = 0;
      ++rowFromBottom;
    } else if (second == 1) {  // end of bitmap
      break;
    } else if (second == 2) {  // delta: move right and up
      if (pos + 2 > data.size()) break;
      column += data[pos];
      rowFromBottom += data[pos + 1];
      pos += 2;
    } else {  // absolute run of `second` pixels, padded to a 16-bit boundary
      const size_t bytes = fourBit ? (size_t(second) + 1) / 2 : second;
      const size_t present = std::min(bytes, data.size() - pos);
      const int64_t count =
          fourBit ? std::min<int64_t>(second, int64_t(present) * 2) : int64_t(present);
      const uint8_t* run = data.data() + pos;
      if (fourBit) {
        drawRun(count, [&](int64_t i) { return (i & 1) ? run[i / 2] & 0x0F : run[i / 2] >> 4; });
      } else {
        drawRun(count, [&](int64_t i) { return run[i]; });
      }
      if (present < bytes) break;
      pos += bytes + (bytes & 1);
    }
  }
}

template <typename Writer>
void drawWith(Writer& writer, const DibPicture& p, const Placement& at) {
  if (p.compression == kDibUncompressed) {
    drawUncompressed(writer, p, at);
  } else {
    drawRle(writer, p, at);
  }
}

}  // namespace

void drawDib(DrawTarget target, const DibPicture& picture, int x, int y) {
  if (!target.valid() || picture.width <= 0 || picture.height == 0) return;
  const Placement at = place(picture, x, y, target);
  if (at.firstColumn >= at.endColumn || at.firstRow >= at.endRow) return;

  uint32_t colors[256] = {};  // indices past the colour table stay black
  const uint32_t count = std::min<uint32_t>(picture.colorCount, 256);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = picture.colorTable.data() + 4 * i;
    colors[i] = makeRgb(entry[2], entry[1], entry[0]);
  }
  const int usedIndices = 1 << picture.bitsPerPixel;

  if (target.indexed) {
    IndexedWriter writer{*target.indexed, {}};
    for (int i = 0; i < usedIndices; ++i) writer.map[i] = nearestColorIndex(writer.buffer, colors[i]);
    drawWith(writer, picture, at);
  } else {
    RgbWriter writer{target.rgb, {}};
    std::copy(colors, colors + 256, writer.map);
    drawWith(writer, picture, at);
  }
}

}  // namespace rk
