// Rectangle copies, fills and scrolls between the back buffer and RGB pictures.
//
// Every operation cuts its rectangles at every edge of every picture it
// touches (negative positions, rectangles reaching past the far edges), so
// callers may pass any numbers. A copy out of the back buffer turns each index
// into its colour through the back buffer's colour table as it is now; a copy
// into the back buffer gives each pixel the index of the nearest colour.
#pragma once

#include "graphics/image.hpp"

namespace rk {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rect&) const = default;
};

// Copies width x height pixels from (sourceX, sourceY) of source to
// (destinationX, destinationY) of destination. Only the pixels whose source
// and destination both lie inside their pictures are copied. Source and
// destination may be the same picture, overlapping.
void copyRect(DrawTarget destination, int destinationX, int destinationY, DrawTarget source,
              int sourceX, int sourceY, int width, int height);

// Copies every size x size cell of source whose corner is at
// (offsetX + i * stride, offsetY + j * stride), for all i, j >= 0, to the same
// place in destination, cut to both pictures. The same pixels as a copyRect a
// cell, in one pass over the rows (a step of the checkerboard reveal is 1,200
// cells).
void copyIndexedCells(RgbView destination, const BackBuffer& source, int offsetX, int offsetY,
                      int stride, int size);

// Colours the pixels from x to x + width - 1 and from y to y + height - 1,
// as a rectangle drawn with a one-pixel pen and a brush of the same colour
// does. A negative width or height counts from the other corner; a zero one
// colours nothing. In the back buffer the colour becomes the nearest entry of
// its colour table.
void fillRect(DrawTarget target, int x, int y, int width, int height, ColorRef color);

// Moves the content of area (cut to the picture) by (dx, dy); what moves out
// of area is lost, and the part of area that nothing moved into keeps its old
// pixels. Returns the bounding rectangle of that uncovered part, the strip a
// caller must redraw (empty when nothing was uncovered).
Rect scrollRect(DrawTarget target, Rect area, int dx, int dy);

}  // namespace rk
