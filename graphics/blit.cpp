/*
 * Copies, fills and scrolls rectangles on draw targets that are either the indexed back buffer or
 * an RGB view. copyRect widens every coordinate to 64 bits and cuts both axes in clipAxis. It then
 * picks a path by the two formats: memmove of rows within one format, a colour lookup from indexed
 * to RGB, or a nearest-colour search from RGB to indexed. scrollRect is a copyRect of a picture
 * onto itself, relying on forEachRow's row order. Each innermost row loop is preceded by checkRow
 * over the span it will touch.
 */
#include "graphics/blit.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "graphics/color_map.hpp"
#include "graphics/unchecked_rows.hpp"

namespace rk {
namespace {

RK_UNCHECKED_ROW void indexedRowToRgb(uint32_t* out, const uint8_t* in, int width,
                                      const uint32_t (&colors)[256]) {
  // A byte index always falls within the 256 entries of either table.
  for (int x = 0; x < width; ++x) out[x] = colors[in[x]];
}

RK_UNCHECKED_ROW void indexedRowToRgb(uint32_t* out, const uint8_t* in, int width,
                                      const RgbQuad (&table)[256]) {
  for (int x = 0; x < width; ++x) {
    // makeRgb written out: a checked function is not inlined into an unchecked one.
    const RgbQuad& q = table[in[x]];
    // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: red 0x12, green 0x34 and
    // blue 0x56 give 0x123456.
    out[x] = (uint32_t(q.red) << 16) | (uint32_t(q.green) << 8) | uint32_t(q.blue);
  }
}

// The cells' pixels of one row of cells: size pixels from each of
// firstX, firstX + stride, ..., cut to 0 .. width - 1.
RK_UNCHECKED_ROW void indexedCellsRowToRgb(uint32_t* out, const uint8_t* in, int width, int64_t firstX,
                                           int64_t stride, int64_t size, const uint32_t (&colors)[256]) {
  // With width 10, firstX -2, stride 4 and size 3, the cells give pixel 0 (cut from -2..0), then
  // 2..4 and 6..8, and x = 10 ends the loop.
  for (int64_t x = firstX; x < width; x += stride) {
    const int64_t left = x < 0 ? 0 : x;
    const int64_t right = x + size < width ? x + size : width;
    for (int64_t i = left; i < right; ++i) out[i] = colors[in[i]];
  }
}

RK_UNCHECKED_ROW void fillIndexedRow(uint8_t* out, size_t count, uint8_t index) {
  for (size_t x = 0; x < count; ++x) out[x] = index;
}

RK_UNCHECKED_ROW void fillRgbRow(uint32_t* out, size_t count, uint32_t rgb) {
  for (size_t x = 0; x < count; ++x) out[x] = rgb;
}

// The row loops of fills and of copies out of the back buffer are kept out
// of line (noinline), so that the fuzzers' coverage can leave them out by name.
[[gnu::noinline]] void fillIndexedRows(BackBuffer& buffer, int left, int top, int bottom,
                                       size_t count, uint8_t index) {
  for (int row = top; row < bottom; ++row) {
    uint8_t* out = buffer.row(row) + left;
    checkRow(out, int64_t(count));
    fillIndexedRow(out, count, index);
  }
}

[[gnu::noinline]] void fillRgbRows(RgbView view, int left, int top, int bottom, size_t count,
                                   uint32_t rgb) {
  for (int row = top; row < bottom; ++row) {
    uint32_t* out = view.row(row) + left;
    checkRow(out, int64_t(count));
    fillRgbRow(out, count, rgb);
  }
}

// A rectangle copy after cutting: all four coordinates inside their pictures.
struct ClippedCopy {
  int destinationX, destinationY, sourceX, sourceY, width, height;
};

// Cuts one axis of a copy; 64-bit so that no sum of ints can overflow.
bool clipAxis(int64_t& destination, int64_t& source, int64_t& length, int64_t destinationLimit,
              int64_t sourceLimit) {
  if (source < 0) {
    // A negative source start moves the destination right and shortens the copy by the same
    // amount: source -2, destination 5 and length 10 become 0, 7 and 8.
    destination -= source;
    length += source;
    source = 0;
  }
  // Each shift only raises the other coordinate, so after both steps source and destination are
  // non-negative.
  if (destination < 0) {
    source -= destination;
    length += destination;
    destination = 0;
  }
  // The length is also limited by the room left in each picture; zero or less means the rectangles
  // miss each other.
  length = std::min(length, std::min(sourceLimit - source, destinationLimit - destination));
  return length > 0;
}

bool clipCopy(DrawTarget destination, int destinationX, int destinationY, DrawTarget source,
              int sourceX, int sourceY, int width, int height, ClippedCopy& out) {
  int64_t dx = destinationX, dy = destinationY, sx = sourceX, sy = sourceY, w = width, h = height;
  if (!clipAxis(dx, sx, w, destination.width(), source.width())) return false;
  if (!clipAxis(dy, sy, h, destination.height(), source.height())) return false;
  // Each cut value now lies between 0 and a picture's size, so narrowing back to int keeps it.
  out = ClippedCopy{int(dx), int(dy), int(sx), int(sy), int(w), int(h)};
  return true;
}

bool samePicture(DrawTarget a, DrawTarget b) {
  // Any two indexed targets count as the same picture, a mixed pair never does, and RGB views
  // match by pixel pointer; a wrong match only reverses the row order.
  if (a.indexed || b.indexed) return a.indexed == b.indexed;
  return a.rgb.pixels == b.rgb.pixels;
}

// Rows of one picture copied onto itself must be taken in the order that
// reads each source row before it is overwritten.
template <typename CopyRow>
void forEachRow(const ClippedCopy& c, bool overlapping, CopyRow copyRow) {
  // Moving rows down, say from sourceY 3 to destinationY 5, a top-down pass would overwrite source
  // row 5 before reading it, so the rows run bottom-up; memmove handles overlap within a row.
  if (overlapping && c.destinationY > c.sourceY) {
    for (int i = c.height - 1; i >= 0; --i) copyRow(c.destinationY + i, c.sourceY + i);
  } else {
    for (int i = 0; i < c.height; ++i) copyRow(c.destinationY + i, c.sourceY + i);
  }
}

[[gnu::noinline]] void copyIndexedToRgb(RgbView destination, const BackBuffer& source,
                                        const ClippedCopy& c) {
  // A table of the 256 colours pays only for copies bigger than itself.
  const bool small = int64_t(c.width) * c.height < 256;
  uint32_t colors[256];
  if (!small)
    for (int i = 0; i < 256; ++i) colors[i] = colorOfIndex(source, uint8_t(i));
  for (int i = 0; i < c.height; ++i) {
    const uint8_t* in = source.row(c.sourceY + i) + c.sourceX;
    uint32_t* out = destination.row(c.destinationY + i) + c.destinationX;
    // Both spans go through checkRow before the unchecked row loop touches them.
    checkRow(in, c.width);
    checkRow(out, c.width);
    if (small) {
      indexedRowToRgb(out, in, c.width, source.colorTable);
    } else {
      indexedRowToRgb(out, in, c.width, colors);
    }
  }
}

void copyRgbToIndexed(BackBuffer& destination, RgbView source, const ClippedCopy& c) {
  for (int i = 0; i < c.height; ++i) {
    const uint32_t* in = source.row(c.sourceY + i) + c.sourceX;
    uint8_t* out = destination.row(c.destinationY + i) + c.destinationX;
    // Each pixel goes through nearestColorIndex, whose cache spares repeated colours a full table
    // search.
    for (int x = 0; x < c.width; ++x) out[x] = nearestColorIndex(destination, in[x]);
  }
}

// The first of start, start + stride, ... whose cell of size reaches 0.
int64_t firstCellReachingZero(int64_t start, int64_t stride, int64_t size) {
  // With start -10, stride 4 and size 3, the first cell ends at -8, so the result is -10 + ((10 -
  // 3) / 4 + 1) * 4 = -2, whose cell covers -2..0; the caller returns early unless stride > 0.
  if (start + size > 0) return start;
  return start + ((-start - size) / stride + 1) * stride;
}

}  // namespace

void copyRect(DrawTarget destination, int destinationX, int destinationY, DrawTarget source,
              int sourceX, int sourceY, int width, int height) {
  if (!destination.valid() || !source.valid()) return;
  ClippedCopy c;
  if (!clipCopy(destination, destinationX, destinationY, source, sourceX, sourceY, width, height,
                c))
    return;
  const bool overlapping = samePicture(destination, source);

  if (destination.indexed && source.indexed) {
    forEachRow(c, overlapping, [&](int dy, int sy) {
      std::memmove(destination.indexed->row(dy) + c.destinationX,
                   source.indexed->row(sy) + c.sourceX, size_t(c.width));
    });
  } else if (!destination.indexed && !source.indexed) {
    forEachRow(c, overlapping, [&](int dy, int sy) {
      std::memmove(destination.rgb.row(dy) + c.destinationX, source.rgb.row(sy) + c.sourceX,
                   size_t(c.width) * sizeof(uint32_t));
    });
  } else if (source.indexed) {
    copyIndexedToRgb(destination.rgb, *source.indexed, c);
  } else {
    copyRgbToIndexed(*destination.indexed, source.rgb, c);
  }
}

void copyIndexedCells(RgbView destination, const BackBuffer& source, int offsetX, int offsetY,
                      int stride, int size) {
  // A positive stride and size keep the division and the modulo below defined.
  if (!destination || stride <= 0 || size <= 0) return;
  // Both pictures are read and written at the same coordinates, so rows and columns are cut to the
  // smaller of each.
  const int width = std::min(destination.width, source.width);
  const int height = std::min(destination.height, source.height);
  if (width <= 0) return;
  const int64_t firstX = firstCellReachingZero(offsetX, stride, size);
  const int64_t firstY = firstCellReachingZero(offsetY, stride, size);
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = colorOfIndex(source, uint8_t(i));
  for (int y = int(std::max<int64_t>(firstY, 0)); y < height; ++y) {
    // With stride 4, size 3 and firstY 1, rows 1..3 and 5..7 are cells, while row 4 gives (4 - 1)
    // % 4 = 3 and is skipped; y is never below firstY, so the remainder is non-negative.
    if ((y - firstY) % stride >= size) continue;  // between two rows of cells
    const uint8_t* in = source.row(y);
    uint32_t* out = destination.row(y);
    checkRow(in, width);  // every cell of the row lies within these
    checkRow(out, width);
    indexedCellsRowToRgb(out, in, width, firstX, stride, size, colors);
  }
}

void fillRect(DrawTarget target, int x, int y, int width, int height, ColorRef color) {
  if (!target.valid()) return;
  int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
  // x 10 with width -4 swaps to left 6 and right 10, colouring pixels 6 to 9.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, target.width());
  bottom = std::min<int64_t>(bottom, target.height());
  if (left >= right || top >= bottom) return;

  const size_t count = size_t(right - left);
  if (target.indexed) {
    const uint8_t index = nearestColorIndex(*target.indexed, rgbFromColorRef(color));
    fillIndexedRows(*target.indexed, int(left), int(top), int(bottom), count, index);
  } else {
    fillRgbRows(target.rgb, int(left), int(top), int(bottom), count, rgbFromColorRef(color));
  }
}

Rect scrollRect(DrawTarget target, Rect area, int dx, int dy) {
  if (!target.valid()) return {};
  // The area is cut to the picture in 64 bits, so area.x + area.width cannot overflow.
  const int64_t left = std::max<int64_t>(area.x, 0);
  const int64_t top = std::max<int64_t>(area.y, 0);
  const int64_t right = std::min<int64_t>(int64_t(area.x) + area.width, target.width());
  const int64_t bottom = std::min<int64_t>(int64_t(area.y) + area.height, target.height());
  if (left >= right || top >= bottom) return {};
  const Rect clipped{int(left), int(top), int(right - left), int(bottom - top)};

  // Where the content lands, cut to the area.
  const int64_t landLeft = std::max<int64_t>(left + dx, left);
  const int64_t landTop = std::max<int64_t>(top + dy, top);
  const int64_t landRight = std::min<int64_t>(right + dx, right);
  const int64_t landBottom = std::min<int64_t>(bottom + dy, bottom);
  // When dx or dy is at least the area's size in either direction, nothing lands inside, and the
  // whole cut area is the uncovered part.
  if (landLeft >= landRight || landTop >= landBottom) return clipped;  // all moved out
  // For a 100 x 50 area at 0,0 and dx 10, pixels 0..89 move to 10..99, and the return below is the
  // strip 0..9, 10 wide.
  copyRect(target, int(landLeft), int(landTop), target, int(landLeft - dx), int(landTop - dy),
           int(landRight - landLeft), int(landBottom - landTop));

  if (dx == 0 && dy == 0) return {};
  if (dx != 0 && dy != 0) return clipped;  // an L shape: its bounding box is the area
  if (dx > 0) return Rect{clipped.x, clipped.y, int(landLeft - left), clipped.height};
  // For dx -10 on that area, landRight is 90 and the strip 90..99 is returned.
  if (dx < 0) return Rect{int(landRight), clipped.y, int(right - landRight), clipped.height};
  if (dy > 0) return Rect{clipped.x, clipped.y, clipped.width, int(landTop - top)};
  return Rect{clipped.x, int(landBottom), clipped.width, int(bottom - landBottom)};
}

}  // namespace rk
