/*
 * Tests the three picture loaders (getinformation, chr_load, LoadDIB) and the header helpers
 * dibColorCount and CreateDIBPalette. Each test builds BMP bytes with the bmp_writer tool and
 * patches single header fields with put16/put32. It writes the bytes into the screen fixture with
 * writeFile and then calls a loader. It checks the return value and the message boxes the fixture
 * records. It also checks the back buffer's indices and 256-entry colour table, context.palette,
 * and the RgbImage pixels. Parameterised suites repeat one check over every pixel encoding, every
 * refused header and a set of RLE streams that run outside the picture.
 */
#include "graphics/dib.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/dib_format.hpp"
#include "graphics/screen.hpp"
#include "resources/messages.hpp"
#include "tests/graphics/screen_fixture.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk {
namespace {

using test::put16;
using test::put32;
using tools::BmpCompression;
using tools::BmpPicture;

// Runs of equal pixels and stretches of differing ones, so both RLE modes occur.
BmpPicture mixedPicture(int width, int height, int bitsPerPixel, int colorCount) {
  BmpPicture p = test::patternPicture(width, height, bitsPerPixel, colorCount);
  // Even rows are overwritten with blocks of four equal indices shifted by the row number, so RLE
  // gets runs; odd rows keep the pattern. With colorCount 9 and y = 2, a row reads
  // 2,2,2,2,3,3,3,3,4,…
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; ++x) p.indices[size_t(y * width + x)] = uint8_t((x / 4 + y) % colorCount);
  return p;
}

// Expected RGB of each pixel in the order of p.indices, so the result compares directly with an
// RgbImage's pixels vector.
std::vector<uint32_t> colorsOf(const BmpPicture& p) {
  std::vector<uint32_t> out;
  for (uint8_t index : p.indices) out.push_back(test::rgbOf(p.colors[index]));
  return out;
}

// A file with no colour table and no pixels, 54 bytes in all. The colours-used field is forced to
// 0, so the colour count falls back to the 8 bits per pixel, which gives 256.
std::vector<uint8_t> headerOnly(int width, int height) {
  std::vector<uint8_t> bytes = tools::writeBmpWithPixelData(BmpPicture{width, height, 8, {}, {}},
                                                            BmpCompression::None, {});
  put32(bytes, test::kColorsUsedAt, 0);
  return bytes;
}

TEST(DibFormat, ColourCountComesFromColoursUsedOrBitsPerPixel) {
  struct CountCase {
    uint16_t bitsPerPixel;
    uint32_t colorsUsed;
    uint32_t expected;
  };
  // A non-zero colours-used field wins even above 256, as in {4, 300} → 300. A zero field falls
  // back to 1 << bits, so 8 bits give 256. The last two rows give large bit-count fields and
  // expect 1 << 24 and UINT32_MAX.
  const CountCase cases[] = {{8, 0, 256}, {4, 0, 16},         {1, 0, 2},        {8, 10, 10},
                             {4, 300, 300}, {0x0118, 0, 1u << 24}, {0x0140, 0, UINT32_MAX}};
  for (const CountCase& c : cases) {
    // A bare 40-byte info header: bit count at offset 14, colours used at offset 32.
    std::vector<uint8_t> dib(40, 0);
    put16(dib, 14, c.bitsPerPixel);
    put32(dib, 32, c.colorsUsed);
    EXPECT_EQ(dibColorCount(dib), c.expected) << c.bitsPerPixel << " " << c.colorsUsed;
  }
  // One byte short of the 40-byte header counts as zero colours rather than being read.
  EXPECT_EQ(dibColorCount(std::vector<uint8_t>(39, 0)), 0u);
}

TEST(DibFormat, PaletteTakesTheTableInRedGreenBlueOrderWithFlagsZero) {
  std::vector<uint8_t> dib(40, 0);
  put16(dib, 14, 8);
  put32(dib, 32, 2);
  // Two table entries follow the header; the 99 in each reserved byte must not reach the palette's
  // flags.
  dib.insert(dib.end(), {1, 2, 3, 99, 4, 5, 6, 99});  // blue, green, red, reserved
  // The expected version 0x300 and the red/green/blue/flags entries match the LOGPALETTE layout.
  const LogicalPalette palette = CreateDIBPalette(dib);
  EXPECT_EQ(palette.version, 0x300);
  EXPECT_EQ(palette.entries[0].red, 3);
  EXPECT_EQ(palette.entries[0].green, 2);
  EXPECT_EQ(palette.entries[0].blue, 1);
  EXPECT_EQ(palette.entries[1].red, 6);
  for (const LogicalPalette::Entry& e : palette.entries) EXPECT_EQ(e.flags, 0);
  // Entries past the two the table supplies stay zero, up to entry 255.
  EXPECT_EQ(palette.entries[2].red + palette.entries[255].blue, 0);

  put32(dib, 32, 200);  // claims more entries than the block holds: only those inside are read
  EXPECT_EQ(CreateDIBPalette(dib).entries[1].red, 6);
}

class DibLoaders : public test::ScreenFixture {
 protected:
  // Exactly one message box since `seen` boxes, the loader's kind.
  void expectOneNewBox(size_t seen, const std::string& text) {
    // ASSERT, so a missing box stops the check before back() is read.
    ASSERT_EQ(boxes().size(), seen + 1);
    EXPECT_EQ(boxes().back().text, text);
    EXPECT_EQ(boxes().back().caption, "Rinkaden");
    EXPECT_EQ(boxes().back().type, kMbIconStop);
  }
  // A copy of the back buffer's 256-entry colour table, taken before a load so it can be compared
  // afterwards.
  std::vector<RgbQuad> table() { return {back().colorTable, back().colorTable + 256}; }
  static bool sameTable(const std::vector<RgbQuad>& a, const std::vector<RgbQuad>& b) {
    // Byte comparison; both arguments come from table(), so the sizes match.
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(RgbQuad)) == 0;
  }
};

// One loader wrapped to a common signature, with its name for failure output and the two message
// prefixes it shows: one when the file cannot be opened, one when it is refused.
struct LoaderCase {
  const char* loader;
  const char* openMessage;
  const char* badMessage;
  std::function<int(EngineContext&, const char*)> call;
};

// getinformation's out-parameters are preset to -77 so a refused call can be seen to leave them
// alone. The other loaders never write them, so they keep the -77 set by the getinformation rows,
// which run first.
int sentinelWidth = 0, sentinelHeight = 0;

const LoaderCase kLoaders[] = {
    {"getinformation", kMsgGetInfoNotOpen, kMsgGetInfoBad,
     [](EngineContext& c, const char* name) {
       sentinelWidth = sentinelHeight = -77;
       return getinformation(c, name, &sentinelWidth, &sentinelHeight);
     }},
    {"chr_load", kMsgChrLoadNotOpen, kMsgChrLoadBad,
     [](EngineContext& c, const char* name) { return chr_load(c, DrawTarget::of(c.backDc), name); }},
    {"LoadDIB", kMsgLoadDibNotOpen, kMsgLoadDibBad,
     [](EngineContext& c, const char* name) {
       return LoadDIB(c, DrawTarget::of(c.backDc), name, 0, 0);
     }},
};

TEST_F(DibLoaders, ReadingRefusesMissingShortAndMissizedFiles) {
  std::vector<uint8_t> good = tools::writeBmp(test::patternPicture(4, 4, 8, 8));
  std::vector<uint8_t> sizeOneMore = good, sizeOneLess = good;
  // The file-size field must equal the real size; one byte more or one byte less is refused.
  put32(sizeOneMore, test::kFileSizeAt, uint32_t(good.size() + 1));
  put32(sizeOneLess, test::kFileSizeAt, uint32_t(good.size() - 1));
  // 53 bytes, one short of the 54-byte header, with a size field that agrees. The file is still
  // refused as too short.
  std::vector<uint8_t> short53 = headerOnly(4, 4);
  short53.pop_back();
  put32(short53, test::kFileSizeAt, 53);
  writeFile("more.bmp", sizeOneMore);
  writeFile("less.bmp", sizeOneLess);
  writeFile("short.bmp", short53);
  // Index 5 everywhere, so any pixel a failing loader drew would show at (0,0).
  fillBack(0, 0, 640, 465, 5);
  const std::vector<RgbQuad> before = table();

  for (const LoaderCase& loader : kLoaders) {
    for (const char* name : {"more.bmp", "less.bmp", "short.bmp", "missing.bmp"}) {
      const size_t seen = boxes().size();
      const bool missing = std::strcmp(name, "missing.bmp") == 0;
      EXPECT_EQ(loader.call(context, name), 0) << loader.loader << " " << name;
      // Every message is the loader's prefix followed directly by the file name.
      expectOneNewBox(seen, std::string(missing ? loader.openMessage : loader.badMessage) + name);
      EXPECT_EQ(sentinelWidth, -77);
      EXPECT_EQ(sentinelHeight, -77);
      EXPECT_TRUE(sameTable(table(), before));
      EXPECT_EQ(backPixel(0, 0), 5);
    }
  }
  // The one message without a space before the name.
  EXPECT_EQ(std::string(kMsgChrLoadBad) + "x.bmp", "do not MemoryAllocate! char_loadx.bmp");
}

TEST_F(DibLoaders, AcceptsAnyFileTypeAndAHeaderOnlyFile) {
  std::vector<uint8_t> bytes = headerOnly(123, -45);
  ASSERT_EQ(bytes.size(), 54u);
  // Replacing the BM signature does not stop the header being read.
  bytes[0] = 'X';
  bytes[1] = 0;
  writeFile("hcg/Event3.bmp", bytes);
  int width = 0, height = 0;
  // The file is written under a lower-case path with forward slashes. It is read with backslashes
  // and mixed case, so lookup ignores both differences.
  EXPECT_EQ(getinformation(context, "HCG\\event3.BMP", &width, &height), 1);
  EXPECT_EQ(width, 123);
  // A negative height is reported as it stands, not made positive.
  EXPECT_EQ(height, -45);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(DibLoaders, LoadDibInstallsTheColoursThenDrawsThroughThem) {
  const BmpPicture picture = test::patternPicture(5, 3, 8, 256);
  writeFile("bg.bmp", tools::writeBmp(picture));
  fillWindow(0x123456);
  // The version counter lets the test see whether the back buffer's table was replaced.
  const uint32_t versionBefore = back().colorTableVersion;

  ASSERT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), "bg.bmp", 100, 200), 1);
  EXPECT_TRUE(boxes().empty());
  // LoadDIB installs the picture's 256 colours in both the back buffer's table and
  // context.palette, then copies the raw indices at (100,200).
  EXPECT_NE(back().colorTableVersion, versionBefore);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(colorOf(uint8_t(i)), test::rgbOf(picture.colors[size_t(i)])) << i;
    EXPECT_EQ(context.palette.entries[i].red, picture.colors[size_t(i)].red);
    EXPECT_EQ(context.palette.entries[i].flags, 0);
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(backPixel(100 + x, 200 + y), picture.indices[size_t(y * 5 + x)]);
  // Loading only touches the back buffer; the window changes only when something presents.
  EXPECT_EQ(windowPixel(100, 200), 0x123456u);  // nothing presented
}

TEST_F(DibLoaders, SixteenColoursReplaceOnlyTheFirstSixteenEntries) {
  const std::vector<RgbQuad> before = table();
  writeFile("small.bmp", tools::writeBmp(test::patternPicture(4, 2, 4, 16)));
  std::vector<uint8_t> bytes = tools::writeBmp(test::patternPicture(4, 2, 4, 16));
  // Loading small0.bmp must give the same result as small.bmp, which names 16 colours explicitly.
  put32(bytes, test::kColorsUsedAt, 0);  // N from 4 bits per pixel
  writeFile("small0.bmp", bytes);
  for (const char* name : {"small.bmp", "small0.bmp"}) {
    ASSERT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), name, 0, 0), 1);
    EXPECT_EQ(colorOf(15), makeRgb(10 + 15, 200 - 7, 15 * 7));
    // Entries 16 to 255 keep the values they had before the load.
    EXPECT_EQ(std::memcmp(back().colorTable + 16, before.data() + 16, 240 * sizeof(RgbQuad)), 0);
    EXPECT_EQ(context.palette.entries[15].blue, 15 * 7);
  }
}

TEST_F(DibLoaders, LoadDibIntoAnRgbPictureStillChangesTheScreensColours) {
  const BmpPicture picture = test::patternPicture(3, 2, 8, 4);
  writeFile("pan.bmp", tools::writeBmp(picture));
  fillBack(0, 0, 640, 465, 2);
  RgbImage offscreen(6, 4);
  // The pixels go into the RGB image at (1,1) through the picture's colours, but the screen's
  // table and palette are replaced all the same.
  ASSERT_EQ(LoadDIB(context, DrawTarget::of(offscreen.view()), "pan.bmp", 1, 1), 1);
  EXPECT_EQ(offscreen.view().row(1)[1], test::rgbOf(picture.colors[picture.indices[0]]));
  // (0,0) lies outside the 3x2 picture drawn at (1,1) and keeps its zero.
  EXPECT_EQ(offscreen.view().row(0)[0], 0u);
  EXPECT_EQ(backPixel(0, 0), 2);
  EXPECT_EQ(context.palette.entries[2].green, picture.colors[2].green);
  PresentScreen(context);
  // The back buffer still holds index 2, and presenting shows it through the newly installed
  // colour 2.
  EXPECT_EQ(windowPixel(639, 464), test::rgbOf(picture.colors[2]));
}

TEST_F(DibLoaders, ChrLoadDrawsWithTheirOwnColoursAndLeavesTheScreensAlone) {
  const BmpPicture picture = test::patternPicture(3, 2, 8, 6);
  writeFile("frame.bmp", tools::writeBmp(picture));
  const std::vector<RgbQuad> before = table();
  const uint32_t version = back().colorTableVersion;
  // A marker in context.palette that chr_load must leave in place.
  context.palette.entries[0].red = 77;
  RgbImage image(3, 2);
  ASSERT_EQ(chr_load(context, DrawTarget::of(image.view()), "frame.bmp"), 1);
  // chr_load converts each index through the file's own table.
  EXPECT_EQ(image.pixels, colorsOf(picture));
  EXPECT_TRUE(sameTable(table(), before));
  EXPECT_EQ(back().colorTableVersion, version);
  EXPECT_EQ(context.palette.entries[0].red, 77);
}

TEST_F(DibLoaders, PixelsStartAfterTheColourTableWhateverTheOffsetField) {
  const BmpPicture picture = test::patternPicture(4, 3, 8, 20);
  std::vector<uint8_t> bytes = tools::writeBmp(picture);
  // The pixel-offset field is ignored; pixels are read straight after the colour table.
  put32(bytes, test::kPixelOffsetAt, 9999);
  writeFile("offset.bmp", bytes);
  RgbImage image(4, 3);
  ASSERT_EQ(chr_load(context, DrawTarget::of(image.view()), "offset.bmp"), 1);
  EXPECT_EQ(image.pixels, colorsOf(picture));
}

struct EncodingCase {
  int bitsPerPixel;
  BmpCompression compression;
  int width, height, colors;
  // Gives each parameterised run a readable name in gtest output.
  friend void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.bitsPerPixel << " bits, compression " << int(c.compression) << ", " << c.width << "x"
        << c.height;
  }
};

class DibEncodings : public DibLoaders, public testing::WithParamInterface<EncodingCase> {};

// chr_load's RGB result is the reference. LoadDIB into the back buffer must give indices that map
// to the same colours through the table it installed.
TEST_P(DibEncodings, DrawEveryPixelWithItsColour) {
  const EncodingCase& c = GetParam();
  const BmpPicture picture = mixedPicture(c.width, c.height, c.bitsPerPixel, c.colors);
  writeFile("p.bmp", tools::writeBmp(picture, c.compression));
  RgbImage image(c.width, c.height);
  ASSERT_EQ(chr_load(context, DrawTarget::of(image.view()), "p.bmp"), 1);
  EXPECT_EQ(image.pixels, colorsOf(picture));

  // The same through the back buffer, whose table now holds the picture's colours.
  ASSERT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), "p.bmp", 0, 0), 1);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_EQ(colorOf(backPixel(x, y)), image.view().row(y)[x]) << x << "," << y;
}

// Widths 37, 13 and 7 leave the rows padded out to 4 bytes. Widths 300 and 301 are longer than the
// 255 pixels one RLE count byte can cover. 301 at 4 bits ends halfway through a byte.
INSTANTIATE_TEST_SUITE_P(All, DibEncodings,
                         testing::Values(EncodingCase{1, BmpCompression::None, 37, 5, 2},
                                         EncodingCase{4, BmpCompression::None, 13, 4, 16},
                                         EncodingCase{8, BmpCompression::None, 7, 6, 256},
                                         EncodingCase{8, BmpCompression::Rle8, 300, 5, 200},
                                         EncodingCase{8, BmpCompression::Rle8, 7, 3, 9},
                                         EncodingCase{4, BmpCompression::Rle4, 301, 5, 16},
                                         EncodingCase{4, BmpCompression::Rle4, 9, 3, 11}));

TEST_F(DibLoaders, TopDownRowsAndIndicesPastTheTable) {
  BmpPicture picture = test::patternPicture(3, 3, 8, 3);
  std::vector<uint8_t> bytes = tools::writeBmp(picture);
  put32(bytes, test::kHeightAt, uint32_t(-3));  // rows now read top row first
  bytes[bytes.size() - 12] = 200;               // the top row's first pixel, past the table: black
  writeFile("topdown.bmp", bytes);
  RgbImage image(3, 3);
  ASSERT_EQ(chr_load(context, DrawTarget::of(image.view()), "topdown.bmp"), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Read top-down, display row y holds the picture's row 2 - y. The one patched index, 200,
      // lies past the three-entry table and is expected as 0.
      const uint32_t expected = y == 0 && x == 0 ? 0u : test::rgbOf(picture.colors[picture.indices[size_t((2 - y) * 3 + x)]]);
      EXPECT_EQ(image.view().row(y)[x], expected) << x << "," << y;
    }
}

TEST_F(DibLoaders, PicturesAreCutAtTheTargetsEdges) {
  const BmpPicture picture = test::patternPicture(20, 10, 8, 64);
  writeFile("p.bmp", tools::writeBmp(picture));
  // Cases: cut at the top-left, cut at the bottom-right, wholly off the left (20 wide at -100),
  // and wholly below the 465-row buffer. All four still return 1.
  for (const std::pair<int, int>& at : {std::pair{-7, -4}, {630, 460}, {-100, 0}, {0, 465}}) {
    const int x = at.first, y = at.second;
    SCOPED_TRACE(testing::Message() << x << "," << y);
    fillBack(0, 0, 640, 465, 255);
    EXPECT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), "p.bmp", x, y), 1);
    // The first wrong pixel of each place ends only that place's check.
    [&] {
      for (int row = 0; row < 465; ++row)
        for (int col = 0; col < 640; ++col) {
          const int px = col - x, py = row - y;
          // Pixels inside the drawn picture hold its raw indices; everything else keeps the 255
          // fill.
          const bool inside = px >= 0 && px < 20 && py >= 0 && py < 10;
          ASSERT_EQ(backPixel(col, row), inside ? picture.indices[size_t(py * 20 + px)] : 255)
              << "at " << col << "," << row;
        }
    }();
  }
}

TEST_F(DibLoaders, NothingToDrawStillSucceeds) {
  for (int width : {0, -5}) {
    std::vector<uint8_t> bytes = tools::writeBmp(test::patternPicture(2, 2, 8, 4));
    // A width of 0 or below leaves nothing to draw, but the load still succeeds.
    put32(bytes, test::kWidthAt, uint32_t(width));
    writeFile("empty.bmp", bytes);
    fillBack(0, 0, 640, 465, 9);
    EXPECT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), "empty.bmp", 0, 0), 1);
    EXPECT_EQ(backPixel(0, 0), 9);
    // The picture's colours are installed even though no pixel is drawn, so index 3 maps to the
    // picture's colour.
    EXPECT_EQ(colorOf(3), makeRgb(13, 199, 21));
  }
}

struct BadCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class DibRefused : public DibLoaders, public testing::WithParamInterface<BadCase> {};

// Each damaged header must make LoadDIB return 0 with its "bad" message and leave the table, the
// palette and the back buffer alone. chr_load must then refuse the same file, with its own
// message, and leave the image zero.
TEST_P(DibRefused, WithTheSecondMessageAndNoChange) {
  std::vector<uint8_t> bytes = tools::writeBmp(test::patternPicture(6, 4, 8, 16));
  GetParam().damage(bytes);
  // The size field is rewritten after the damage so the file-size check passes and only the damage
  // itself is at fault.
  put32(bytes, test::kFileSizeAt, uint32_t(bytes.size()));
  writeFile("bad.bmp", bytes);
  fillBack(0, 0, 640, 465, 7);
  const std::vector<RgbQuad> before = table();
  const LogicalPalette paletteBefore = context.palette;

  EXPECT_EQ(LoadDIB(context, DrawTarget::of(context.backDc), "bad.bmp", 0, 0), 0);
  // The fixture starts each test with no boxes, so this is box 0 and chr_load's is box 1.
  expectOneNewBox(0, std::string(kMsgLoadDibBad) + "bad.bmp");
  EXPECT_TRUE(sameTable(table(), before));
  EXPECT_EQ(std::memcmp(&context.palette, &paletteBefore, sizeof paletteBefore), 0);
  EXPECT_EQ(backPixel(0, 0), 7);

  RgbImage image(6, 4);
  EXPECT_EQ(chr_load(context, DrawTarget::of(image.view()), "bad.bmp"), 0);
  expectOneNewBox(1, std::string(kMsgChrLoadBad) + "bad.bmp");
  EXPECT_EQ(image.pixels, std::vector<uint32_t>(24, 0));
}

// Refused: bit depths other than the 1, 4 and 8 covered by the encoding suite; 257 colours; more
// colours or rows than the bytes hold (a negative, top-down height included); rows cut short; a
// width so large the row size overflows; RLE8 marked at 4 bits and RLE4 marked at 8 bits; RLE with
// a top-down height; and bit fields.
INSTANTIATE_TEST_SUITE_P(
    BadHeaders, DibRefused,
    testing::Values(
        BadCase{"24 bits per pixel", [](auto& b) { put16(b, test::kBitsPerPixelAt, 24); }},
        BadCase{"2 bits per pixel", [](auto& b) { put16(b, test::kBitsPerPixelAt, 2); }},
        BadCase{"257 colours", [](auto& b) { put32(b, test::kColorsUsedAt, 257); }},
        BadCase{"more colours than the file holds",
                [](auto& b) { put32(b, test::kColorsUsedAt, 200); }},
        BadCase{"one row more than the file holds", [](auto& b) { put32(b, test::kHeightAt, 5); }},
        BadCase{"top-down, one row more", [](auto& b) { put32(b, test::kHeightAt, uint32_t(-5)); }},
        BadCase{"wider rows than the file holds", [](auto& b) { put32(b, test::kWidthAt, 9); }},
        BadCase{"rows cut short", [](auto& b) { b.pop_back(); }},
        BadCase{"huge width", [](auto& b) { put32(b, test::kWidthAt, 0x7FFFFFFF); }},
        BadCase{"RLE8 at 4 bits", [](auto& b) { put32(b, test::kCompressionAt, 1); put16(b, test::kBitsPerPixelAt, 4); }},
        BadCase{"RLE4 at 8 bits", [](auto& b) { put32(b, test::kCompressionAt, 2); }},
        BadCase{"RLE8 top-down",
                [](auto& b) { put32(b, test::kCompressionAt, 1); put32(b, test::kHeightAt, uint32_t(-4)); }},
        BadCase{"bit fields", [](auto& b) { put32(b, test::kCompressionAt, 3); }}));

// RLE data that leaves the picture: a 4 x 3 picture drawn at (2, 2) of a
// 10 x 8 target filled with a mark. Nothing outside the picture may change;
// pixels the data skips keep the mark.
struct RleCase {
  const char* what;
  BmpCompression compression;
  std::vector<uint8_t> data;
  // Rows listed top row first, while RLE data begins with the bottom row.
  const char* expected;  // 3 rows of 4, top row first: a digit is the colour index, '.' kept
  friend void PrintTo(const RleCase& c, std::ostream* os) { *os << c.what; }
};

class DibRleLeavingThePicture : public DibLoaders, public testing::WithParamInterface<RleCase> {};

TEST_P(DibRleLeavingThePicture, IsCutAtThePicturesEdges) {
  const RleCase& c = GetParam();
  // Five distinct reds so each index shows in the result. The bit depth follows the compression, 8
  // for RLE8 and 4 for RLE4.
  const BmpPicture header{4, 3, c.compression == BmpCompression::Rle8 ? 8 : 4,
                          {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}}, {}};
  writeFile("rle.bmp", tools::writeBmpWithPixelData(header, c.compression, c.data));
  constexpr uint32_t kMark = 0xABCDEF;
  RgbImage target(10, 8);
  // Every target pixel starts as kMark, so anything the RLE data writes, or writes wrongly, shows.
  std::fill(target.pixels.begin(), target.pixels.end(), kMark);

  ASSERT_EQ(LoadDIB(context, DrawTarget::of(target.view()), "rle.bmp", 2, 2), 1) << c.what;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
      // Outside the 4x3 picture at (2,2) every pixel must keep kMark.
      const char e = inside ? c.expected[(y - 2) * 4 + (x - 2)] : '.';
      const uint32_t expected = e == '.' ? kMark : test::rgbOf(header.colors[size_t(e - '0')]);
      EXPECT_EQ(target.view().row(y)[x], expected) << c.what << " at " << x << "," << y;
    }
}

// In RLE8 a non-zero count repeats the next index, 0,0 ends a line, 0,1 ends the bitmap, 0,2,dx,dy
// moves, and 0,n copies n indices. First case: 200 ones on the bottom row are cut to "1111", 0,0
// moves up a row, two 2s make "22..", and 0,1 stops. In the last RLE4 case, nine nibbles are
// padded to six bytes and cut to 1234, 0,0 moves up, and 2,0x11 gives 11.
INSTANTIATE_TEST_SUITE_P(
    Streams, DibRleLeavingThePicture,
    testing::Values(
        RleCase{"a run past the right edge", BmpCompression::Rle8, {200, 1, 0, 0, 2, 2, 0, 1},
                "....22..1111"},  // rows bottom-up: row 0 is the picture's bottom row
        RleCase{"a delta past the right edge", BmpCompression::Rle8,
                {1, 3, 0, 2, 9, 0, 3, 4, 0, 0, 1, 2, 0, 1}, "....2...3..."},
        RleCase{"end-of-lines past the top", BmpCompression::Rle8,
                {0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0, 1}, "............"},
        RleCase{"a delta far up", BmpCompression::Rle8, {0, 2, 0, 255, 4, 1}, "............"},
        RleCase{"an absolute run cut by the end of the data", BmpCompression::Rle8,
                {0, 6, 1, 2, 3}, "........123."},
        RleCase{"a delta cut by the end of the data", BmpCompression::Rle8, {2, 4, 0, 2, 1},
                "........44.."},
        RleCase{"no end of bitmap", BmpCompression::Rle8, {4, 1, 0, 0, 4, 2}, "....22221111"},
        RleCase{"an odd trailing byte", BmpCompression::Rle8, {3, 3, 0}, "........333."},
        RleCase{"RLE4 run past the edge", BmpCompression::Rle4, {255, 0x12, 0, 1}, "........1212"},
        RleCase{"RLE4 absolute run cut short", BmpCompression::Rle4, {0, 7, 0x34, 0x21},
                "........3421"},
        RleCase{"RLE4 absolute run past the edge", BmpCompression::Rle4,
                {0, 9, 0x12, 0x34, 0x12, 0x34, 0x10, 0, 0, 0, 2, 0x11, 0, 1}, "....11..1234"}));

}  // namespace
}  // namespace rk
