/*
 * These tests check TextFont's glyph lookup and the drawing functions that put glyphs on an RGB
 * image or a palette back buffer. A parameterised table sets the widths: 8 for one byte and 16 for
 * a two-byte code, including lone or invalid codes, which get blank glyphs. Counting helpers (ink
 * per row, per column range, runs per row) check the shapes of a few specific glyphs. An iconv
 * sweep over every CP932 pair checks that each mapped code has ink. The drawing tests check that
 * exactly the glyph's pixels change, in the expected colour or palette entry, including when the
 * glyph is clipped at the edges and at extreme coordinates.
 */
#include "text/font.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/shift_jis.hpp"

namespace rk {
namespace {

// A single font object is shared by every test, and all lookups go through its const glyph().
const TextFont kFont;

// The bytes are taken by value so that a braced list like {0x82, 0xA0} binds directly, and their
// count is passed as the length.
Glyph glyphOf(std::vector<uint8_t> bytes) { return kFont.glyph(bytes.data(), int(bytes.size())); }

int inkInRow(const Glyph& g, int y) {
  int n = 0;
  for (int x = 0; x < g.width; ++x) n += g.pixel(x, y);
  return n;
}
int inkInColumns(const Glyph& g, int from, int to) {
  int n = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = from; x < to; ++x) n += g.pixel(x, y);
  return n;
}
int ink(const Glyph& g) { return inkInColumns(g, 0, g.width); }

// Separate runs of ink along one row.
int runsInRow(const Glyph& g, int y) {
  int runs = 0;
  // A run starts at an inked pixel in column 0 or one whose left neighbour is blank. The row
  // 0110110, for example, has 2 runs.
  for (int x = 0; x < g.width; ++x) runs += g.pixel(x, y) && (x == 0 || !g.pixel(x - 1, y));
  return runs;
}

// Glyphs of different widths never match. Otherwise every pixel in the shared width is compared.
bool samePixels(const Glyph& a, const Glyph& b) {
  if (a.width != b.width) return false;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// InkInBothHalves checks columns 0–7 and 8–15 separately, so a two-byte glyph must reach past an
// 8-pixel cell and not just report a width of 16.
enum class Expect { Ink, Empty, InkInBothHalves };

struct GlyphCase {
  const char* what;
  std::vector<uint8_t> bytes;
  int width;
  Expect expect;
};

class FontCharacters : public testing::TestWithParam<GlyphCase> {};

TEST_P(FontCharacters, HaveTheirWidthAndInk) {
  const GlyphCase& c = GetParam();
  const Glyph g = glyphOf(c.bytes);
  // A non-null rows pointer is required even for blank cases, so control bytes and invalid codes
  // still yield a drawable glyph.
  ASSERT_NE(g.rows, nullptr);
  EXPECT_EQ(g.width, c.width);
  switch (c.expect) {
    case Expect::Empty: EXPECT_EQ(ink(g), 0); break;
    case Expect::Ink: EXPECT_GT(ink(g), 0); break;
    case Expect::InkInBothHalves:
      EXPECT_GT(inkInColumns(g, 0, 8), 0);
      EXPECT_GT(inkInColumns(g, 8, 16), 0);
      break;
  }
}

// Single bytes are 8 wide even when unassigned or a lone lead byte. Two-byte codes are 16 wide
// even when the trail byte is out of range, and then they carry no ink. The last case shows that
// only the first character is looked up: 'A' followed by a lead byte gives an 8-wide glyph with
// ink.
INSTANTIATE_TEST_SUITE_P(
    Table, FontCharacters,
    testing::Values(
        GlyphCase{"ascii A", {'A'}, 8, Expect::Ink}, GlyphCase{"ascii tilde", {'~'}, 8, Expect::Ink},
        GlyphCase{"space", {' '}, 8, Expect::Empty},
        GlyphCase{"half-width katakana a", {0xB1}, 8, Expect::Ink},
        GlyphCase{"half-width ideographic full stop", {0xA1}, 8, Expect::Ink},
        GlyphCase{"half-width semi-voiced mark", {0xDF}, 8, Expect::Ink},
        GlyphCase{"NUL", {0x00}, 8, Expect::Empty}, GlyphCase{"line feed", {0x0A}, 8, Expect::Empty},
        GlyphCase{"0x1F", {0x1F}, 8, Expect::Empty}, GlyphCase{"DEL", {0x7F}, 8, Expect::Empty},
        GlyphCase{"0x80", {0x80}, 8, Expect::Empty}, GlyphCase{"0xA0", {0xA0}, 8, Expect::Empty},
        GlyphCase{"0xFD", {0xFD}, 8, Expect::Empty}, GlyphCase{"0xFF", {0xFF}, 8, Expect::Empty},
        GlyphCase{"lone lead byte", {0x82}, 8, Expect::Empty},
        GlyphCase{"lone last lead byte", {0xFC}, 8, Expect::Empty},
        GlyphCase{"hiragana a", {0x82, 0xA0}, 16, Expect::InkInBothHalves},
        GlyphCase{"kanji a (first level)", {0x88, 0x9F}, 16, Expect::InkInBothHalves},
        GlyphCase{"kanji (second level)", {0xE0, 0x40}, 16, Expect::InkInBothHalves},
        GlyphCase{"IBM extension kanji", {0xFA, 0x5C}, 16, Expect::InkInBothHalves},
        GlyphCase{"last code", {0xFC, 0x4B}, 16, Expect::InkInBothHalves},
        GlyphCase{"white circle", {0x81, 0x9B}, 16, Expect::InkInBothHalves},
        GlyphCase{"black star", {0x81, 0x9A}, 16, Expect::InkInBothHalves},
        GlyphCase{"reference mark", {0x81, 0xA6}, 16, Expect::InkInBothHalves},
        GlyphCase{"right arrow", {0x81, 0xA8}, 16, Expect::InkInBothHalves},
        GlyphCase{"greek capital alpha", {0x83, 0x9F}, 16, Expect::Ink},
        GlyphCase{"roman numeral one", {0x87, 0x54}, 16, Expect::Ink},
        GlyphCase{"ideographic space", {0x81, 0x40}, 16, Expect::Empty},
        GlyphCase{"first user-defined", {0xF0, 0x40}, 16, Expect::Empty},
        GlyphCase{"last user-defined", {0xF9, 0xFC}, 16, Expect::Empty},
        GlyphCase{"trail byte too low", {0x81, 0x20}, 16, Expect::Empty},
        GlyphCase{"trail byte 0x7F", {0x81, 0x7F}, 16, Expect::Empty},
        GlyphCase{"trail byte too high", {0x81, 0xFD}, 16, Expect::Empty},
        GlyphCase{"unassigned code", {0x85, 0x40}, 16, Expect::Empty},
        GlyphCase{"non-lead byte then lead byte", {'A', 0x82}, 8, Expect::Ink}),
    [](const testing::TestParamInfo<GlyphCase>& test) {
      // Test names may hold only letters, digits and underscores, so "kanji a (first level)"
      // becomes "kanji_a__first_level_".
      std::string name;
      for (const char* p = test.param.what; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
      return name;
    });

TEST(FontGlyphs, BackslashCodeIsAYenSign) {
  // A yen sign: a V over a crossbar and a stem, mirror-symmetric; a backslash
  // has one diagonal of at most two pixels a row.
  const Glyph g = glyphOf({0x5C});
  int widestRow = 0;
  for (int y = 0; y < kGlyphHeight; ++y) widestRow = std::max(widestRow, inkInRow(g, y));
  // A backslash has at most two pixels in any row, so at least five pixels in some row shows the
  // crossbar of a yen sign.
  EXPECT_GE(widestRow, 5);
  int firstInkRow = 0;
  while (firstInkRow < kGlyphHeight && inkInRow(g, firstInkRow) == 0) ++firstInkRow;
  ASSERT_LT(firstInkRow, kGlyphHeight);
  // The top inked row of a V has two separate runs, its two arms. A backslash has one.
  EXPECT_EQ(runsInRow(g, firstInkRow), 2);
}

TEST(FontGlyphs, DashesAndBoxLinesJoinAcrossCells) {
  // Horizontal bar (0x815C) and box drawing light horizontal (0x849F): a row
  // inked from edge to edge, so "――" is one unbroken line.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0x81, 0x5C}, std::vector<uint8_t>{0x84, 0x9F}}) {
    const Glyph g = glyphOf(bytes);
    ASSERT_EQ(g.width, 16);
    int fullRows = 0;
    // Only a row inked across all 16 columns joins up with the glyph drawn next to it.
    for (int y = 0; y < kGlyphHeight; ++y) fullRows += inkInRow(g, y) == 16;
    EXPECT_GE(fullRows, 1) << std::hex << int(bytes[0]) << int(bytes[1]);
  }
}

TEST(FontGlyphs, EllipsisIsThreeDotsAcrossTheFullCell) {
  const Glyph g = glyphOf({0x81, 0x63});
  ASSERT_EQ(g.width, 16);
  int dotRows = 0;
  for (int y = 0; y < kGlyphHeight; ++y) {
    if (inkInRow(g, y) == 0) continue;
    ++dotRows;
    // Each inked row must split into three runs, one per dot. Ink in columns 0–3 and 12–15 then
    // shows that the dots reach both ends of the cell.
    EXPECT_EQ(runsInRow(g, y), 3) << "row " << y;
  }
  EXPECT_GT(dotRows, 0);
  EXPECT_GT(inkInColumns(g, 0, 4), 0);
  EXPECT_GT(inkInColumns(g, 12, 16), 0);
}

TEST(FontGlyphs, VendorDuplicatesLookLikeTheirStandardCharacter) {
  // NEC row 13 and the NEC-selected and IBM extensions repeat characters
  // found elsewhere in the code page.
  EXPECT_TRUE(samePixels(glyphOf({0x87, 0x90}), glyphOf({0x81, 0xE0})));  // approximately equal
  EXPECT_TRUE(samePixels(glyphOf({0xFA, 0x5B}), glyphOf({0x81, 0xE6})));  // because
  EXPECT_TRUE(samePixels(glyphOf({0xED, 0x40}), glyphOf({0xFA, 0x5C})));  // a kanji
}

// Every double-byte code that the system's CP932 table maps to a visible
// character has a full-width glyph with ink.
TEST(FontGlyphs, EveryMappedDoubleByteCharacterHasInk) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(cd, iconv_t(-1));
  int mapped = 0;
  std::vector<std::string> blank;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(uint8_t(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      char in[2] = {char(lead), char(trail)};
      uint32_t out = 0;
      char* inPtr = in;
      char* outPtr = reinterpret_cast<char*>(&out);
      size_t inLeft = 2, outLeft = 4;
      // Resetting the conversion state before each pair stops a failed conversion from carrying
      // over into the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Pairs that iconv rejects, or converts only in part, are not counted as mapped.
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) continue;
      // Codes that convert into the private use range U+E000–U+F8FF are the user-defined ones,
      // which the table above expects to be blank.
      const bool userDefined = out >= 0xE000 && out <= 0xF8FF;
      if (userDefined || out == 0x3000) continue;  // no glyph; ideographic space
      ++mapped;
      const Glyph g = glyphOf({uint8_t(lead), uint8_t(trail)});
      if (g.width != 16 || ink(g) == 0) blank.push_back(std::to_string(lead * 256 + trail));
    }
  }
  iconv_close(cd);
  // Because the count is fixed, a system whose CP932 table maps a different set of codes fails
  // here, instead of quietly checking fewer codes.
  EXPECT_EQ(mapped, 9604 - 1880 - 1);
  // Google Test evaluates the streamed message only when the expectation fails, so blank.front()
  // is read only when blank has at least one entry.
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank, first code " << blank.front();
}

// Drawing ---------------------------------------------------------------

constexpr uint32_t kPaper = 0x123456;

// Reads either kind of target as RGB.
uint32_t pixelAt(const DrawTarget& target, int x, int y) {
  // An indexed target gives back the palette index, not a colour, so on a back buffer the expected
  // ink and paper values are palette entries.
  if (target.indexed) return target.indexed->row(y)[x];
  return target.rgb.row(y)[x];
}

// Checks that exactly the glyph's ink landed at (x, y), clipped, on a target
// whose pixels were all `paper` before.
void expectGlyphAt(const DrawTarget& target, int x, int y, const Glyph& g, uint32_t inkColor, uint32_t paper) {
  for (int py = 0; py < target.height(); ++py) {
    for (int px = 0; px < target.width(); ++px) {
      // The subtraction is done in 64 bits because px - INT_MIN, or INT_MAX as a start, would
      // overflow int in the clipping cases.
      const int64_t gx = int64_t(px) - x, gy = int64_t(py) - y;
      const bool inked = gx >= 0 && gx < g.width && gy >= 0 && gy < kGlyphHeight && g.pixel(int(gx), int(gy));
      ASSERT_EQ(pixelAt(target, px, py), inked ? inkColor : paper) << "at " << px << "," << py;
    }
  }
}

// Text is drawn in white, and pixels outside the glyph's ink keep kPaper, so drawing fills no
// background.
TEST(FontDrawing, WhiteTextOnRgbLeavesTheBackground) {
  RgbImage image(40, 20);
  std::fill(image.pixels.begin(), image.pixels.end(), kPaper);
  const uint8_t kanji[] = {0x88, 0x9F};
  drawTextAt(kFont, DrawTarget::of(image.view()), 3, 2, kanji, 2);
  expectGlyphAt(DrawTarget::of(image.view()), 3, 2, kFont.glyph(kanji, 2), 0xFFFFFF, kPaper);
}

struct FontOnBackBuffer : testing::Test {
  std::unique_ptr<BackBuffer> buffer = std::make_unique<BackBuffer>();
  void SetUp() override {
    // Greys 0..250 in steps of 10, then reds: the nearest to white is entry 25.
    for (int i = 0; i < 256; ++i) {
      // Entries 0–25 are greys i*10, up to 250 at entry 25. Entries 26–255 have zero in the first
      // two bytes and 255 in the third, so the test expects pure red to map to 26, the first of
      // those identical entries.
      const uint8_t grey = uint8_t(i <= 25 ? i * 10 : 0);
      buffer->colorTable[i] = RgbQuad{grey, grey, uint8_t(i <= 25 ? grey : 255), 0};
    }
    buffer->markColorTableChanged();
    // Palette index 3 serves as the paper that every pixel outside the ink must still hold.
    std::fill(std::begin(buffer->bits), std::end(buffer->bits), uint8_t(3));
  }
};

TEST_F(FontOnBackBuffer, WhiteIsTheNearestEntryAndRowsRunBottomUp) {
  const uint8_t letter[] = {'A'};
  drawTextAt(kFont, DrawTarget::of(buffer.get()), 10, 0, letter, 1);
  expectGlyphAt(DrawTarget::of(buffer.get()), 10, 0, kFont.glyph(letter, 1), 25, 3);
  // Top row of the picture is the last row in memory.
  const Glyph g = kFont.glyph(letter, 1);
  int lastRowInk = 0;
  // The back buffer is stored bottom-up, so picture row 0 is memory row height-1. This counts
  // entries equal to 25 in the 8 columns that start at x = 10.
  for (int x = 0; x < 8; ++x) lastRowInk += buffer->bits[(BackBuffer::height - 1) * BackBuffer::width + 10 + x] == 25;
  EXPECT_EQ(lastRowInk, inkInRow(g, 0));
}

TEST_F(FontOnBackBuffer, GlyphInAnotherColour) {
  const uint8_t letter[] = {0xB1};
  const Glyph g = kFont.glyph(letter, 1);
  // The colour is given as 0x00RRGGBB and is matched against the palette in the same way as white.
  drawGlyph(DrawTarget::of(buffer.get()), 600, 440, g, 0x00FF0000);  // pure red: entry 26
  expectGlyphAt(DrawTarget::of(buffer.get()), 600, 440, g, 26, 3);
}

TEST(FontDrawing, TwoSingleByteCharactersDrawSideBySide) {
  RgbImage both(24, 16), apart(24, 16);
  const uint8_t text[] = {'A', 'B'};
  drawTextAt(kFont, DrawTarget::of(both.view()), 0, 0, text, 2);
  drawTextAt(kFont, DrawTarget::of(apart.view()), 0, 0, text, 1);
  drawTextAt(kFont, DrawTarget::of(apart.view()), 8, 0, text + 1, 1);
  // Drawing 'A' and 'B' in one call must match drawing them separately at x 0 and 8, which shows
  // that a single-byte character advances 8 pixels.
  EXPECT_EQ(both.pixels, apart.pixels);
  // Comparing with a fresh image makes sure something was actually drawn, so two empty results
  // cannot pass as equal.
  EXPECT_NE(both.pixels, RgbImage(24, 16).pixels);
}

TEST(FontDrawing, TruncatedCharacterReadsOnlyTheBytesGiven) {
  // A lead byte as the last byte of a buffer: ASan sees any read past it.
  auto last = std::make_unique<uint8_t[]>(1);
  last[0] = 0x82;
  RgbImage image(24, 16);
  drawTextAt(kFont, DrawTarget::of(image.view()), 0, 0, last.get(), 1);
  EXPECT_EQ(kFont.glyph(last.get(), 1).width, 8);
  EXPECT_EQ(image.pixels, RgbImage(24, 16).pixels);
  drawTextAt(kFont, DrawTarget::of(image.view()), 0, 0, nullptr, 0);  // nothing to read
}

struct ClipCase {
  int x, y;
};

class FontClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(FontClipping, DrawsOnlyTheVisiblePartOnBothTargets) {
  const ClipCase c = GetParam();
  const uint8_t kanji[] = {0x88, 0x9F};
  const Glyph g = kFont.glyph(kanji, 2);

  RgbImage image(20, 20);
  std::fill(image.pixels.begin(), image.pixels.end(), kPaper);
  drawTextAt(kFont, DrawTarget::of(image.view()), c.x, c.y, kanji, 2);
  expectGlyphAt(DrawTarget::of(image.view()), c.x, c.y, g, 0xFFFFFF, kPaper);

  // The same place, near the far edges measured from the back buffer's.
  auto buffer = std::make_unique<BackBuffer>();
  buffer->colorTable[1] = RgbQuad{255, 255, 255, 0};
  buffer->markColorTableChanged();
  // Coordinates from 10 to 20 are moved so they keep the same distance from the far edge. On the
  // 20-wide image x = 12 is 8 from the right edge, and it becomes width - 8 on the back buffer.
  // Negative and extreme values stay as they are.
  auto fromFarEdge = [](int v, int size) { return v >= 10 && v <= 20 ? v + size - 20 : v; };
  const int bx = fromFarEdge(c.x, BackBuffer::width), by = fromFarEdge(c.y, BackBuffer::height);
  drawTextAt(kFont, DrawTarget::of(buffer.get()), bx, by, kanji, 2);
  // Entry 1 is set to white for the ink, and every other pixel of the fresh buffer is expected to
  // still be index 0.
  expectGlyphAt(DrawTarget::of(buffer.get()), bx, by, g, 1, 0);
}

// The cases cover glyphs partly off the top-left, glyphs straddling the far edges, and glyphs that
// sit just wholly outside each edge, where -16 and 20 are exactly one glyph away. The extreme
// cases, including INT_MAX - 8, where x + 16 would overflow, must draw nothing.
INSTANTIATE_TEST_SUITE_P(Edges, FontClipping,
                         testing::Values(ClipCase{-5, -3}, ClipCase{12, 9}, ClipCase{-15, 10}, ClipCase{18, -15},
                                         ClipCase{-16, 0}, ClipCase{20, 0}, ClipCase{0, 20}, ClipCase{0, -16},
                                         ClipCase{INT_MIN, INT_MIN}, ClipCase{INT_MAX, INT_MAX},
                                         ClipCase{INT_MAX - 8, 0}));

}  // namespace
}  // namespace rk
