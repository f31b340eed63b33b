/*
 * Tests the blit routines over the two kinds of DrawTarget: an RGB image view and the 8-bit
 * BackBuffer, which is 640 by 465 pixels with a 256-entry colour table and stores its rows
 * bottom-up. When pixels cross between the kinds, they are converted through the colour table. An
 * index becomes its entry's colour, and an RGB value becomes the nearest entry, ties going to the
 * lowest index. Every test calls markColorTableChanged after editing a table, and the answers must
 * follow each buffer's current table. The clipping tests check copyRect against referenceCopy, a
 * pixel-by-pixel statement of the same rule, so even INT_MIN and INT_MAX arguments must copy
 * exactly the pixels inside both pictures.
 */
#include "graphics/blit.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <cstdint>
#include <vector>

#include "graphics/color_map.hpp"
#include "graphics/image.hpp"

namespace rk {
namespace {

// A small RGB picture where pixel (x, y) holds 0x00YYXX + base, so every
// pixel is recognisable.
RgbImage numbered(int width, int height, uint32_t base) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.view().row(y)[x] = base + uint32_t(y << 8 | x);
  return image;
}

// The per-pixel meaning of a clipped copy, to check the row-wise one against:
// each destination pixel whose offset lies in the rectangle takes its source
// pixel, when that exists.
RgbImage referenceCopy(RgbImage destination, const RgbImage& source, int dx, int dy, int sx,
                       int sy, int w, int h) {
  // All arithmetic is done in 64 bits, so offsets like toX - dx with dx at INT_MIN, or sx + i near
  // INT_MAX, cannot overflow.
  for (int64_t toY = 0; toY < destination.height; ++toY)
    for (int64_t toX = 0; toX < destination.width; ++toX) {
      // i and j are the pixel's offset inside the copy rectangle; a pixel outside the rectangle
      // keeps its value.
      const int64_t i = toX - dx, j = toY - dy;
      if (i < 0 || j < 0 || i >= w || j >= h) continue;
      const int64_t fromX = sx + i, fromY = sy + j;
      if (fromX < 0 || fromY < 0 || fromX >= source.width || fromY >= source.height) continue;
      destination.pixels[size_t(toY * destination.width + toX)] =
          source.pixels[size_t(fromY * source.width + fromX)];
    }
  return destination;
}

struct CopyCase {
  const char* what;
  int dx, dy, sx, sy, w, h;
  // PrintTo lets googletest name each parameter by its description in failure output.
  friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }
};

class BlitCopyClipping : public testing::TestWithParam<CopyCase> {};

TEST_P(BlitCopyClipping, CopiesExactlyThePixelsInsideBothPictures) {
  const CopyCase& c = GetParam();
  RgbImage source = numbered(7, 5, 0x100000);
  RgbImage destination = numbered(9, 6, 0x200000);
  const RgbImage expected = referenceCopy(destination, source, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
  copyRect(DrawTarget::of(destination.view()), c.dx, c.dy, DrawTarget::of(source.view()), c.sx,
           c.sy, c.w, c.h);
  EXPECT_EQ(destination.pixels, expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BlitCopyClipping,
    testing::Values(CopyCase{"inside", 1, 1, 2, 1, 3, 2},
                    CopyCase{"negative destination", -2, -3, 0, 0, 7, 5},
                    CopyCase{"negative source", 0, 0, -3, -2, 7, 5},
                    CopyCase{"both negative", -1, 2, -2, -1, 6, 6},
                    CopyCase{"past the destination's far edges", 6, 4, 0, 0, 7, 5},
                    CopyCase{"past the source's far edges", 0, 0, 4, 3, 9, 6},
                    CopyCase{"wholly outside", 20, 0, 0, 0, 5, 5},
                    CopyCase{"zero size", 0, 0, 0, 0, 0, 5},
                    CopyCase{"negative size", 2, 2, 2, 2, -3, -3},
                    CopyCase{"huge size", 0, 0, 0, 0, INT_MAX, INT_MAX},
                    CopyCase{"extreme positions", INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 3},
                    CopyCase{"size overflowing with position", 3, 3, 0, 0, INT_MAX, INT_MAX}));

TEST(Blit, OverlappingCopyWithinOnePictureMovesTheOriginalPixels) {
  for (auto [dx, dy] : {std::pair{2, 1}, {-2, -1}, {0, 3}, {3, 0}, {-1, 2}}) {
    RgbImage image = numbered(8, 8, 0);
    // referenceCopy gets a copy of the untouched picture, so the expected result holds the
    // original pixels. copyRect must therefore give the same result as if it read every source
    // pixel before writing any.
    const RgbImage expected = referenceCopy(image, image, 2 + dx, 2 + dy, 2, 2, 5, 5);
    copyRect(DrawTarget::of(image.view()), 2 + dx, 2 + dy, DrawTarget::of(image.view()), 2, 2, 5, 5);
    EXPECT_EQ(image.pixels, expected.pixels) << dx << "," << dy;
  }

  // BackBuffer is allocated on the heap. Column 0 holds each row's number, and shifting the full
  // 465-row column down 10 must leave row y holding y - 10, with rows pushed past 464 cut off.
  auto back = std::make_unique<BackBuffer>();
  for (int y = 0; y < 465; ++y) back->row(y)[0] = uint8_t(y);
  copyRect(DrawTarget::of(back.get()), 0, 10, DrawTarget::of(back.get()), 0, 0, 1, 465);
  for (int y = 10; y < 465; ++y) ASSERT_EQ(back->row(y)[0], uint8_t(y - 10)) << y;
}

TEST(Blit, BackBufferRowsAreStoredBottomUp) {
  auto back = std::make_unique<BackBuffer>();
  RgbImage marks(2, 465);
  // RgbQuad lists blue, green and red, so entry 7 matches makeRgb(255, 0, 0) and entry 9 matches
  // makeRgb(0, 0, 255).
  back->colorTable[7] = RgbQuad{0, 0, 255, 0};
  back->colorTable[9] = RgbQuad{255, 0, 0, 0};
  back->markColorTableChanged();
  marks.view().row(0)[0] = makeRgb(255, 0, 0);    // top-left
  marks.view().row(464)[0] = makeRgb(0, 0, 255);  // bottom-left
  copyRect(DrawTarget::of(back.get()), 0, 0, DrawTarget::of(marks.view()), 0, 0, 1, 465);
  // The top row's red lands in the last stored row, at bits[464 * 640], and the bottom row's blue
  // lands at bits[0].
  EXPECT_EQ(back->bits[464 * 640], 7);
  EXPECT_EQ(back->bits[0], 9);
}

TEST(Blit, CopiesConvertThroughTheColourTableOfTheMoment) {
  auto back = std::make_unique<BackBuffer>();
  back->colorTable[1] = RgbQuad{30, 20, 10, 0};
  back->colorTable[2] = RgbQuad{30, 20, 10, 0};  // same colour: the lower index wins
  back->colorTable[3] = RgbQuad{0, 0, 200, 0};
  back->markColorTableChanged();
  back->row(0)[0] = 2;
  back->row(0)[1] = 3;

  RgbImage out(2, 1);
  // Index 2 reads back as (10, 20, 30) even though entry 1 holds the same colour. Index 3 reads as
  // (200, 0, 0) until its entry is changed.
  copyRect(DrawTarget::of(out.view()), 0, 0, DrawTarget::of(back.get()), 0, 0, 2, 1);
  EXPECT_EQ(out.pixels, (std::vector<uint32_t>{makeRgb(10, 20, 30), makeRgb(200, 0, 0)}));

  back->colorTable[3] = RgbQuad{0, 255, 0, 0};
  back->markColorTableChanged();
  copyRect(DrawTarget::of(out.view()), 0, 0, DrawTarget::of(back.get()), 0, 0, 2, 1);
  EXPECT_EQ(out.pixels[1], makeRgb(0, 255, 0));

  // Into the back buffer: the nearest entry, ties to the lowest index.
  RgbImage in(3, 1);
  // The first pixel matches entries 1 and 2 exactly and takes 1, the lower index. The second is
  // closest to entry 3's new green. The third is a near miss of entry 1.
  in.pixels = {makeRgb(10, 20, 30), makeRgb(1, 250, 3), makeRgb(12, 19, 33)};
  copyRect(DrawTarget::of(back.get()), 5, 5, DrawTarget::of(in.view()), 0, 0, 3, 1);
  EXPECT_EQ(back->row(5)[5], 1);
  EXPECT_EQ(back->row(5)[6], 3);
  EXPECT_EQ(back->row(5)[7], 1);
}

// copyIndexedCells copies size-by-size cells placed every stride pixels from the offset. The
// reference does one clipped copyRect per cell, stepping past the largest window (700 by 500).
TEST(Blit, CellsAreTheSamePixelsAsACopyACell) {
  auto back = std::make_unique<BackBuffer>();
  for (int i = 0; i < 256; ++i) back->colorTable[i] = RgbQuad{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 0};
  back->markColorTableChanged();
  for (int y = 0; y < 465; ++y)
    for (int x = 0; x < 640; ++x) back->row(y)[x] = uint8_t(x * 7 + y * 13);
  const struct {
    int width, height, offsetX, offsetY, stride, size;
  } cases[] = {
      {640, 465, 8, 0, 16, 8},    // the reveal's quarters; the last row of cells is cut
      {640, 465, 0, 8, 16, 8},
      {640, 465, 8, 8, 16, 8},
      {100, 50, -5, -12, 16, 8},  // cells that start before the picture; a smaller window
      {700, 500, 3, 1, 7, 7},     // a window larger than the back buffer; cells that touch
      {100, 50, INT_MIN, INT_MIN, INT_MAX, INT_MAX},  // the second cell covers everything
  };
  for (const auto& c : cases) {
    RgbImage byCells = numbered(c.width, c.height, 0x1000000), byCopies = byCells;
    copyIndexedCells(byCells.view(), *back, c.offsetX, c.offsetY, c.stride, c.size);
    // 64-bit counters let the INT_MIN case step by INT_MAX without overflow. There the cells are
    // at INT_MIN and -1, and the cell at -1 covers the window.
    for (int64_t y = c.offsetY; y < 700; y += c.stride)
      for (int64_t x = c.offsetX; x < 700; x += c.stride)
        copyRect(DrawTarget::of(byCopies.view()), int(x), int(y), DrawTarget::of(back.get()), int(x), int(y), c.size,
                 c.size);
    EXPECT_TRUE(byCells.pixels == byCopies.pixels) << c.width << "x" << c.height << " at " << c.offsetX << ","
                                                   << c.offsetY;
    // The cells must actually have changed the picture, so an empty copy cannot pass.
    EXPECT_TRUE(byCells.pixels != numbered(c.width, c.height, 0x1000000).pixels);
  }
}

TEST(Blit, FillColoursTheHalfOpenRectangleCutAtTheEdges) {
  struct FillCase {
    int x, y, w, h;
    int left, top, right, bottom;  // expected coloured pixels, right and bottom excluded
  };
  // A negative size fills toward the origin: (4, 3) with -3 by -2 colours x 1 to 3 and y 1 to 2. A
  // rectangle starting at INT_MAX lies past the picture, and one from INT_MIN with size INT_MAX
  // ends at -1, so both colour nothing.
  const FillCase cases[] = {
      {1, 2, 3, 2, 1, 2, 4, 4},       {-2, -1, 4, 3, 0, 0, 2, 2},
      {4, 3, 100, 100, 4, 3, 6, 5},   {4, 3, -3, -2, 1, 1, 4, 3},  // from the other corner
      {2, 2, 0, 3, 0, 0, 0, 0},       {2, 2, 3, 0, 0, 0, 0, 0},
      {INT_MAX, 0, INT_MAX, 5, 0, 0, 0, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
    RgbImage image(6, 5), expected(6, 5);
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) expected.pixels[size_t(y * 6 + x)] = makeRgb(1, 2, 3);
    fillRect(DrawTarget::of(image.view()), c.x, c.y, c.w, c.h, makeColorRef(1, 2, 3));
    EXPECT_EQ(image.pixels, expected.pixels);
  }
}

// The only entry set is red 250, so pure red maps to index 40 from the first pixel to the last.
TEST(Blit, FillOfTheBackBufferUsesTheNearestEntry) {
  auto back = std::make_unique<BackBuffer>();
  back->colorTable[40] = RgbQuad{0, 0, 250, 0};
  back->markColorTableChanged();
  fillRect(DrawTarget::of(back.get()), 0, 0, 640, 465, makeColorRef(255, 0, 0));
  EXPECT_EQ(back->row(0)[0], 40);
  EXPECT_EQ(back->row(464)[639], 40);
}

// The answers are kept with each buffer for the colour table it has now.
TEST(Blit, NearestColoursFollowEachBuffersColourTable) {
  auto first = std::make_unique<BackBuffer>(), second = std::make_unique<BackBuffer>();
  first->colorTable[7] = RgbQuad{0, 0, 200, 0};
  first->markColorTableChanged();
  second->colorTable[9] = RgbQuad{0, 0, 200, 0};
  second->markColorTableChanged();
  const uint32_t red = makeRgb(210, 0, 0);
  EXPECT_EQ(nearestColorIndex(*first, red), 7);
  EXPECT_EQ(nearestColorIndex(*second, red), 9);
  EXPECT_EQ(nearestColorIndex(*first, red), 7);

  first->colorTable[7] = RgbQuad{};
  first->colorTable[8] = RgbQuad{0, 0, 200, 0};
  first->markColorTableChanged();
  EXPECT_EQ(nearestColorIndex(*first, red), 8);
  RgbImage in(1, 1);
  in.pixels = {red};
  copyRect(DrawTarget::of(first.get()), 0, 0, DrawTarget::of(in.view()), 0, 0, 1, 1);
  EXPECT_EQ(first->row(0)[0], 8);
}

TEST(Blit, ScrollMovesTheAreaAndReportsTheUncoveredStrip) {
  struct ScrollCase {
    int dx, dy;
    Rect uncovered;
  };
  // Rect holds x, y, width and height: the area is 6 by 5 at (1, 1) inside an 8 by 7 picture.
  const Rect area{1, 1, 6, 5};
  // Scrolling down 2 uncovers the top two rows {1, 1, 6, 2}, and scrolling up 2 uncovers rows 4
  // and 5. No shift uncovers nothing. A diagonal shift, or one at least as large as the area,
  // reports the whole area.
  const ScrollCase cases[] = {
      {0, 2, {1, 1, 6, 2}},  {0, -2, {1, 4, 6, 2}}, {2, 0, {1, 1, 2, 5}},
      {-2, 0, {5, 1, 2, 5}}, {0, 0, {}},            {1, 1, area},
      {9, 0, area},          {0, -5, area},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    RgbImage image = numbered(8, 7, 0);
    const RgbImage before = image;
    RgbImage expected = before;
    // Pixels are only moved from inside the area. The uncovered strip keeps its old values, and
    // pixels outside the area never change.
    for (int y = 1; y < 6; ++y)
      for (int x = 1; x < 7; ++x) {
        const int fromX = x - c.dx, fromY = y - c.dy;
        if (fromX >= 1 && fromX < 7 && fromY >= 1 && fromY < 6)
          expected.pixels[size_t(y * 8 + x)] = before.pixels[size_t(fromY * 8 + fromX)];
      }
    const Rect uncovered = scrollRect(DrawTarget::of(image.view()), area, c.dx, c.dy);
    EXPECT_EQ(uncovered, c.uncovered);
    EXPECT_EQ(image.pixels, expected.pixels);
  }
}

TEST(Blit, ScrollCutsTheAreaAtThePictureEdge) {
  RgbImage image = numbered(8, 4, 0);
  // The area is cut to the 8 by 4 picture. Scrolling up 2 uncovers rows 2 and 3, and row 0 now
  // holds row 2's old pixels, for example (3, 2) at x 3.
  const Rect uncovered = scrollRect(DrawTarget::of(image.view()), Rect{-5, 0, 640, 465}, 0, -2);
  EXPECT_EQ(uncovered, (Rect{0, 2, 8, 2}));
  EXPECT_EQ(image.view().row(0)[3], uint32_t(2 << 8 | 3));
}

TEST(Blit, NothingHappensWithoutAPicture) {
  RgbImage image = numbered(4, 4, 0);
  const RgbImage before = image;
  // A null BackBuffer or an empty view, whether used as source or target, changes no pixel, and
  // scrollRect then reports an empty Rect.
  copyRect(DrawTarget::of(image.view()), 0, 0, DrawTarget::of(static_cast<BackBuffer*>(nullptr)),
           0, 0, 4, 4);
  copyRect(DrawTarget::of(RgbView{}), 0, 0, DrawTarget::of(image.view()), 0, 0, 4, 4);
  fillRect(DrawTarget::of(RgbView{}), 0, 0, 4, 4, 0);
  EXPECT_EQ(scrollRect(DrawTarget::of(RgbView{}), Rect{0, 0, 4, 4}, 0, 2), Rect{});
  EXPECT_EQ(image.pixels, before.pixels);
}

}  // namespace
}  // namespace rk
