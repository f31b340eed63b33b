#include "graphics/mag.hpp"
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib_format.hpp"
#include "platform/regular_file.hpp"
#include "resources/messages.hpp"
#include "tests/graphics/screen_fixture.hpp"
#include "tools/common/mag_writer.hpp"

namespace rk {
namespace {

using tools::MagFile;
using tools::MagPicture;

// The copy positions, written out here as the format defines them.
struct Position {
  int dx, dy;
};
constexpr Position kPositions[16] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1},
                                     {0, 2}, {1, 2}, {2, 2}, {0, 4}, {1, 4}, {2, 4},
                                     {0, 8}, {1, 8}, {2, 8}, {0, 16}};

MagPicture pictureOf(bool colors256, int width, int height, std::function<int(int, int)> index) {
  MagPicture p{width, height, colors256, {}, {}};
  for (int i = 0; i < (colors256 ? 256 : 16); ++i)
    p.colors.push_back({uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 11)});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.indices.push_back(uint8_t(index(x, y) & (colors256 ? 0xFF : 0x0F)));
  return p;
}

// The unit every literal of an explicit file carries: distinct for each place.
uint16_t literalUnit(int row, int unit) { return uint16_t(((0x80 | row) << 8) | uint8_t(row * 16 + unit)); }

// A 256-colour file of `columns` flag columns whose flag bytes (as the decoder
// holds them after the XOR) are flagOf(row, column); every unit with nibble 0
// is literalUnit(row, unit). The streams are built here by hand: flag A one
// bit a column, most significant bit first, running on across rows; flag B
// the XOR of each changed column with the row above.
MagFile explicitFile(int columns, int height, const std::function<uint8_t(int, int)>& flagOf) {
  MagFile f = tools::encodeMag(pictureOf(true, 4 * columns, height, [](int, int) { return 0; }));
  f.flagA.clear();
  f.flagB.clear();
  f.pixels.clear();
  std::vector<uint8_t> above(size_t(columns), 0);
  int bit = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < columns; ++c, ++bit) {
      if (bit % 8 == 0) f.flagA.push_back(0);
      const uint8_t flag = flagOf(r, c);
      if (flag != above[size_t(c)]) {
        f.flagA.back() = uint8_t(f.flagA.back() | (0x80 >> (bit % 8)));
        f.flagB.push_back(flag ^ above[size_t(c)]);
        above[size_t(c)] = flag;
      }
      for (int half = 0; half < 2; ++half) {
        if (((half == 0 ? flag >> 4 : flag) & 0x0F) != 0) continue;
        const uint16_t unit = literalUnit(r, 2 * c + half);
        f.pixels.insert(f.pixels.end(), {uint8_t(unit), uint8_t(unit >> 8)});
      }
    }
  }
  return f;
}

class MagTest : public test::ScreenFixture {
 protected:
  DibBlock load(const std::string& name, const std::vector<uint8_t>& bytes) {
    writeFile(name, bytes);
    return LoadMAG(context, name.c_str());
  }
  static int32_t field32(const DibBlock& dib, size_t at) {
    return int32_t(uint32_t(dib.bytes[at]) | (uint32_t(dib.bytes[at + 1]) << 8) |
                   (uint32_t(dib.bytes[at + 2]) << 16) | (uint32_t(dib.bytes[at + 3]) << 24));
  }
  static int bitsOf(const DibBlock& dib) { return dib.bytes[14]; }
  static const uint8_t* rowOf(const DibBlock& dib, int pictureRow) {
    const int height = field32(dib, 8);
    const size_t table = 4u << bitsOf(dib);
    return dib.bytes.get() + 40 + table + size_t(height - 1 - pictureRow) * size_t(DIBRowBytes(dib.view()));
  }
  static int pixelOf(const DibBlock& dib, int x, int y) {
    const uint8_t* row = rowOf(dib, y);
    if (bitsOf(dib) == 8) return row[x];
    return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
  }
  static uint16_t unitOf(const DibBlock& dib, int row, int unit) {
    const uint8_t* at = rowOf(dib, row) + 2 * unit;
    return uint16_t(at[0] | (at[1] << 8));
  }
  // Exactly one message box since `seen` boxes.
  void expectNewBox(size_t seen, const char* text, const std::string& caption) {
    ASSERT_EQ(boxes().size(), seen + 1);
    EXPECT_EQ(boxes().back().text, text);
    EXPECT_EQ(boxes().back().caption, caption);
    EXPECT_EQ(boxes().back().type, kMbIconStop);
  }
};

// A 16-colour file written out byte by byte, not by our encoder: 16 x 2
// pixels, two flag columns. Row 0: unit 2 copies unit 1 (position 1, one unit
// left); row 1: unit 0 copies the unit above (position 4). Within a unit the
// high nibble of each byte is the left pixel.
TEST_F(MagTest, AHandWrittenSixteenColourFileDecodes) {
  std::vector<uint8_t> file = {'M', 'A', 'K', 'I', '0', '2', ' ', ' ', 'T', 'E', 'S', 'T', 0x1A};
  const uint8_t header[32] = {
      0, 0, 0, 0,       // 16 colours
      0, 0, 0, 0,       // x0, y0
      15, 0, 1, 0,      // x1, y1
      80, 0, 0, 0,      // flag A at 80 (after the header and 48 palette bytes)
      81, 0, 0, 0, 3, 0, 0, 0,   // flag B at 81, 3 bytes
      84, 0, 0, 0, 12, 0, 0, 0,  // pixels at 84, 12 bytes
  };
  file.insert(file.end(), std::begin(header), std::end(header));
  for (int i = 0; i < 16; ++i) file.insert(file.end(), {uint8_t(i), uint8_t(16 + i), uint8_t(32 + i)});  // G, R, B
  file.push_back(0x70);                        // flag A: row 0 column 1; row 1 columns 0 and 1
  file.insert(file.end(), {0x10, 0x40, 0x10});  // flag B: XORs with the row above
  file.insert(file.end(), {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44});

  const DibBlock dib = load("hand.mag", file);
  ASSERT_TRUE(dib.bytes);
  EXPECT_EQ(bitsOf(dib), 4);
  const int expected[2][16] = {{1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 9, 10, 11, 12},
                               {1, 2, 3, 4, 13, 14, 15, 0, 1, 1, 2, 2, 3, 3, 4, 4}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixelOf(dib, x, y), expected[y][x]) << x << "," << y;
  // Colour 5 as blue, green, red.
  EXPECT_EQ(dib.bytes[40 + 4 * 5], 37);
  EXPECT_EQ(dib.bytes[40 + 4 * 5 + 1], 5);
  EXPECT_EQ(dib.bytes[40 + 4 * 5 + 2], 21);
}

TEST_F(MagTest, EncodedPicturesDecodeToTheSamePixelsAndColours) {
  struct Case {
    const char* what;
    bool colors256;
    int width, height;
    std::function<int(int, int)> index;
  };
  const Case cases[] = {
      {"256 stripes and blocks", true, 64, 40, [](int x, int y) { return (x / 2) ^ (y / 3); }},
      {"256 noise", true, 36, 21, [](int x, int y) { return (x * 7919 + y * 104729) >> 3; }},
      {"256 rows repeating every 16", true, 24, 50, [](int x, int y) { return x * 16 + y % 16; }},
      {"256 rows repeating every 4 and 8", true, 16, 33, [](int x, int y) { return x + (y % 8 < 4 ? y % 4 : 40); }},
      {"16 colours diagonal", false, 48, 33, [](int x, int y) { return x / 4 + y / 2; }},
      {"16 colours noise", false, 40, 19, [](int x, int y) { return (x * 31 + y * y * 17) >> 2; }},
      {"one unit", true, 4, 1, [](int x, int) { return x + 1; }},
  };
  // One case's check; a failure ends that case only.
  auto check = [&](const Case& c) {
    const MagPicture picture = pictureOf(c.colors256, c.width, c.height, c.index);
    const MagFile file = tools::encodeMag(picture);
    const DibBlock dib = load("p.mag", tools::writeMag(file));
    ASSERT_TRUE(dib.bytes);
    const int bits = c.colors256 ? 8 : 4;
    const int rowBytes = c.width * bits / 8;
    EXPECT_EQ(field32(dib, 0), 40);
    EXPECT_EQ(field32(dib, 4), c.width);
    EXPECT_EQ(field32(dib, 8), c.height);
    EXPECT_EQ(dib.bytes[12] | (dib.bytes[13] << 8), 1);
    EXPECT_EQ(bitsOf(dib), bits);
    EXPECT_EQ(field32(dib, 16), 0);
    EXPECT_EQ(field32(dib, 20), rowBytes * c.height);
    EXPECT_EQ(field32(dib, 32), 0);
    EXPECT_EQ(DIBRowBytes(dib.view()), rowBytes);
    EXPECT_EQ(dib.size, 40 + (4u << bits) + size_t(rowBytes * c.height));
    for (size_t i = 0; i < picture.colors.size(); ++i) {
      const uint8_t* entry = dib.bytes.get() + 40 + 4 * i;
      ASSERT_EQ(entry[0], picture.colors[i].blue) << i;
      ASSERT_EQ(entry[1], picture.colors[i].green) << i;
      ASSERT_EQ(entry[2], picture.colors[i].red) << i;
      ASSERT_EQ(entry[3], 0) << i;
    }
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(pixelOf(dib, x, y), picture.indices[size_t(y * c.width + x)]) << x << "," << y;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    check(c);
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(MagTest, EachCopyPositionCopiesTheUnitItNames) {
  // Unit 4 of the last row (high nibble of column 2) copies with position k;
  // everything else is a literal, so the copied unit names its source.
  for (int k = 1; k < 16; ++k) {
    const MagFile file = explicitFile(3, 17, [k](int r, int c) { return uint8_t(r == 16 && c == 2 ? k << 4 : 0); });
    const DibBlock dib = load("k.mag", tools::writeMag(file));
    EXPECT_TRUE(dib.bytes) << k;
    if (!dib.bytes) continue;
    EXPECT_EQ(unitOf(dib, 16, 4), literalUnit(16 - kPositions[k].dy, 4 - kPositions[k].dx)) << k;
    EXPECT_EQ(unitOf(dib, 16, 5), literalUnit(16, 5)) << k;  // its low nibble is 0
    EXPECT_EQ(unitOf(dib, 15, 4), literalUnit(15, 4)) << k;
  }
  // The low nibble gives the column's second unit.
  const DibBlock low = load("low.mag", tools::writeMag(explicitFile(3, 2, [](int r, int c) {
                               return uint8_t(r == 1 && c == 1 ? 0x01 : 0);
                             })));
  EXPECT_EQ(unitOf(low, 1, 3), literalUnit(1, 2));
  EXPECT_EQ(unitOf(low, 1, 2), literalUnit(1, 2));
}

TEST_F(MagTest, FlagsCarryFromRowToRowAndFlagAKeepsItsBitAcrossRows) {
  // Three columns, so the second row starts at the fourth bit of flag A.
  // Column 0 sets position 4 (straight above) in row 1 and keeps it with a
  // 0 bit in rows 2 and 3: the copy position repeats, not the pixels.
  // Column 2 goes from position 4 to position 1 (flag B 0x40 ^ 0x10): XOR
  // into the value left from the row above.
  auto flags = [](int r, int c) -> uint8_t {
    if (c == 0 && r >= 1) return 0x40;
    if (c == 2 && r == 1) return 0x40;
    if (c == 2 && r >= 2) return 0x10;
    return 0;
  };
  const MagFile file = explicitFile(3, 4, flags);
  ASSERT_EQ(file.flagA.size(), 2u);
  EXPECT_EQ(file.flagA[0], 0x14);  // row 1: columns 0 and 2 change (bits 3 and 5)
  EXPECT_EQ(file.flagA[1], 0x80);  // row 2: column 2 changes (bit 8)
  EXPECT_EQ(file.flagB, (std::vector<uint8_t>{0x40, 0x40, 0x50}));
  const DibBlock dib = load("carry.mag", tools::writeMag(file));
  ASSERT_TRUE(dib.bytes);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(unitOf(dib, r, 0), literalUnit(0, 0)) << r;
  EXPECT_EQ(unitOf(dib, 1, 4), literalUnit(0, 4));
  EXPECT_EQ(unitOf(dib, 2, 4), literalUnit(2, 3));  // position 1: the unit just left
  EXPECT_EQ(unitOf(dib, 3, 4), literalUnit(3, 3));
  EXPECT_EQ(unitOf(dib, 3, 1), literalUnit(3, 1));  // nibble 0 consumed its two bytes in order
}

TEST_F(MagTest, FlagColumnsAreAlignedOnTheSourceScreen) {
  struct Case {
    bool colors256;
    int16_t x0, x1;
    int width;
  };
  const Case cases[] = {
      {false, 3, 12, 16}, {false, 0, 15, 16}, {false, 7, 8, 16}, {false, -3, 12, 16},
      {false, 8, 8, 8},   {true, 1, 4, 8},    {true, -1, 2, 4},  {true, 100, 103, 4},
  };
  for (const Case& c : cases) {
    MagFile file = tools::encodeMag(pictureOf(c.colors256, c.width, 3, [](int x, int y) { return x + 5 * y; }));
    file.x0 = c.x0;
    file.x1 = c.x1;
    file.y0 = -7;
    file.y1 = -5;
    const DibBlock dib = load("a.mag", tools::writeMag(file));
    EXPECT_TRUE(dib.bytes) << c.x0 << ".." << c.x1;
    if (!dib.bytes) continue;
    EXPECT_EQ(field32(dib, 4), c.width) << c.x0 << ".." << c.x1;
    EXPECT_EQ(field32(dib, 8), 3);
    EXPECT_EQ(pixelOf(dib, c.width - 1, 2), (c.width - 1 + 10) & (c.colors256 ? 0xFF : 0x0F));
  }
}

TEST_F(MagTest, RefusalsShowTheirMessageWithTheFileNameAsCaption) {
  const std::vector<uint8_t> good = tools::writeMag(pictureOf(true, 8, 2, [](int x, int) { return x; }));
  auto withSignature = [&](const char (&signature)[9]) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data(), signature, 8);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no file
    const char* message;
  };
  const Case cases[] = {
      {"missing file", {}, kMsgMagNotOpen},
      {"other version", withSignature("MAKI01  "), kMsgMagUnsupported},
      {"lower case", withSignature("maki02  "), kMsgMagUnsupported},
      {"NULs for the spaces", withSignature("MAKI02\0\0"), kMsgMagUnsupported},
      {"last byte differs", withSignature("MAKI02 !"), kMsgMagUnsupported},
      {"shorter than the signature", {'M', 'A', 'K', 'I'}, kMsgMagUnsupported},
  };
  for (const Case& c : cases) {
    const size_t seen = boxes().size();
    const std::string name = std::string("pic\\") + (c.bytes.empty() ? "none" : "bad") + ".mag";
    if (!c.bytes.empty()) writeFile("pic/bad.mag", c.bytes);
    EXPECT_FALSE(LoadMAG(context, name.c_str()).bytes) << c.what;
    expectNewBox(seen, c.message, name);
  }
}

// Damaged files never read or write outside their blocks: each is refused
// with a message or decodes what lies inside the data, zeros elsewhere.
TEST_F(MagTest, DamagedHeadersAreRefused) {
  const MagFile good = tools::encodeMag(pictureOf(true, 8, 2, [](int x, int) { return x; }));
  auto edited = [&](std::function<void(MagFile&)> edit) {
    MagFile f = good;
    edit(f);
    return tools::writeMag(f);
  };
  std::vector<uint8_t> noEnd = tools::writeMag(good);
  noEnd.resize(8 + good.comment.size() - 1);  // ends before its 0x1A
  std::vector<uint8_t> shortHeader = tools::writeMag(good);
  shortHeader.resize(8 + good.comment.size() + 31);
  std::vector<uint8_t> shortPalette = tools::writeMag(good);
  shortPalette.resize(8 + good.comment.size() + 32 + 767);
  std::vector<uint8_t> noData = tools::writeMag(good);
  noData.resize(8 + good.comment.size() + 32 + 768);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"no 0x1A", noEnd, kMsgMagNotRead},
      {"header cut short", shortHeader, kMsgMagNotRead},
      {"palette cut short", shortPalette, kMsgMagNotRead},
      {"nothing after the palette", noData, kMsgMagNotRead},
      {"513 flag columns", edited([](MagFile& f) { f.x1 = 2051; }), kMsgMagUnsupported},
      {"16 colours, 513 flag columns", edited([](MagFile& f) { f.screenMode = 0; f.palette.resize(48); f.x1 = 4103; }), kMsgMagUnsupported},
      {"no columns", edited([](MagFile& f) { f.x0 = 8; f.x1 = -5; }), kMsgMagUnsupported},
      {"height 0", edited([](MagFile& f) { f.y0 = 5; f.y1 = 4; }), kMsgMagUnsupported},
      {"negative height", edited([](MagFile& f) { f.y0 = 100; f.y1 = -100; }), kMsgMagUnsupported},
  };
  for (const Case& c : cases) {
    const size_t seen = boxes().size();
    EXPECT_FALSE(load("d.mag", c.bytes).bytes) << c.what;
    expectNewBox(seen, c.message, "d.mag");
  }
}

TEST_F(MagTest, FiveHundredTwelveFlagColumnsAreAccepted) {
  MagFile file = tools::encodeMag(pictureOf(true, 4, 1, [](int, int) { return 9; }));
  file.x1 = 2047;
  const DibBlock dib = load("wide.mag", tools::writeMag(file));
  ASSERT_TRUE(dib.bytes);
  EXPECT_EQ(field32(dib, 4), 2048);
  EXPECT_EQ(pixelOf(dib, 0, 0), 9);
  EXPECT_EQ(pixelOf(dib, 2047, 0), 0);  // past the pixel data: zeros
}

TEST_F(MagTest, StreamsPastTheDataReadZerosAndCopiesFromOutsideThePictureAreBlack) {
  const MagPicture picture = pictureOf(true, 8, 3, [](int x, int y) { return 1 + x + 8 * y; });

  // The pixel stream starts beyond the file: every new unit is zero.
  MagFile beyond = tools::encodeMag(picture);
  beyond.pixelOffset = 0xFFFFFFF0u;
  // Flag A starts before the data (offset 0): what it reads there is zeros.
  MagFile before = tools::encodeMag(picture);
  before.flagAOffset = 0;
  // The pixel data ends one unit early: the last unit reads zeros.
  std::vector<uint8_t> cut = tools::writeMag(picture);
  cut.resize(cut.size() - 2);

  const DibBlock a = load("beyond.mag", tools::writeMag(beyond));
  const DibBlock b = load("before.mag", tools::writeMag(before));
  const DibBlock c = load("cut.mag", cut);
  ASSERT_TRUE(a.bytes && b.bytes && c.bytes);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(pixelOf(a, x, y), 0);
      EXPECT_EQ(pixelOf(b, x, y), 1 + x + 8 * y);  // all flags zero anyway: all literal
      EXPECT_EQ(pixelOf(c, x, y), y == 2 && x >= 6 ? 0 : 1 + x + 8 * y);
    }

  // Row 0 copying from above, unit 0 copying from its left, and row 1
  // copying from 16 rows up: none of those units exists, so they are black.
  const MagFile outside = explicitFile(2, 3, [](int r, int column) -> uint8_t {
    if (r == 0 && column == 1) return 0x4C;  // straight above, 8 rows above
    if (r == 1 && column == 0) return 0x1F;  // just left, 16 rows above
    if (r == 2 && column == 0) return 0x55;  // up-left for both units: the first has nothing there
    return 0;
  });
  const DibBlock d = load("outside.mag", tools::writeMag(outside));
  ASSERT_TRUE(d.bytes);
  EXPECT_EQ(unitOf(d, 0, 2), 0);
  EXPECT_EQ(unitOf(d, 0, 3), 0);
  EXPECT_EQ(unitOf(d, 1, 0), 0);
  EXPECT_EQ(unitOf(d, 1, 1), 0);
  EXPECT_EQ(unitOf(d, 2, 0), 0);
  EXPECT_EQ(unitOf(d, 2, 1), unitOf(d, 1, 0));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(MagTest, AllocDibSizesItsHeaderTableAndRows) {
  struct Case {
    int width, height;
    uint16_t bits;
    size_t tableBytes, rowBytes;
  };
  const Case cases[] = {{8, 3, 4, 64, 4}, {9, 3, 4, 64, 8}, {5, 2, 8, 1024, 8}, {3, 2, 24, 0, 12}, {33, 1, 1, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    const DibBlock dib = AllocDIB(c.width, c.height, c.bits);
    EXPECT_TRUE(dib.bytes);
    if (!dib.bytes) continue;
    EXPECT_EQ(dib.size, 40 + c.tableBytes + c.rowBytes * size_t(c.height));
    EXPECT_EQ(DIBRowBytes(dib.view()), int(c.rowBytes));
    EXPECT_EQ(field32(dib, 20), int32_t(c.rowBytes) * c.height);
    EXPECT_EQ(std::vector<uint8_t>(dib.bytes.get() + 40, dib.bytes.get() + dib.size),
              std::vector<uint8_t>(dib.size - 40, 0));
  }
  const std::pair<int, int> refused[] = {{0, 5}, {5, 0}, {-4, 5}, {5, -4}, {1 << 20, 1 << 12}};
  for (auto [width, height] : refused)
    EXPECT_FALSE(AllocDIB(width, height, 8).bytes) << width << "x" << height;
}

TEST_F(MagTest, TheFileLengthKeepsTheReadPosition) {
  writeFile("ten.bin", std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  InputFile file;
  ASSERT_TRUE(file.open("ten.bin", kPictureFileLimit));
  uint8_t first[3];
  ASSERT_TRUE(file.read(first, 3));
  EXPECT_EQ(file.size(), 10);
  uint8_t next = 0;
  ASSERT_TRUE(file.read(&next, 1));
  EXPECT_EQ(next, 3);
}

TEST_F(MagTest, ShowMagInstallsItsColoursAndDrawsIntoTheBackBufferOnly) {
  const MagPicture picture = pictureOf(true, 8, 4, [](int x, int y) { return 30 + x + 8 * y; });
  writeFile("show.mag", tools::writeMag(picture));
  fillBack(0, 0, 640, 465, 200);
  fillWindow(0x102030);

  ASSERT_EQ(ShowMAG(context, "show.mag", 634, 100), 1);
  EXPECT_TRUE(boxes().empty());
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(colorOf(uint8_t(i)), test::rgbOf(picture.colors[size_t(i)])) << i;
    ASSERT_EQ(context.palette.entries[i].green, picture.colors[size_t(i)].green) << i;
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)  // cut at the right edge
      ASSERT_EQ(backPixel(634 + x, 100 + y), 30 + x + 8 * y) << x << "," << y;
  EXPECT_EQ(backPixel(633, 100), 200);
  EXPECT_EQ(backPixel(634, 104), 200);
  EXPECT_EQ(windowPixel(634, 100), 0x102030u);
}

TEST_F(MagTest, SixteenColoursKeepTheRestOfTheTableAndFailuresChangeNothing) {
  const MagPicture picture = pictureOf(false, 8, 2, [](int x, int) { return 15 - x; });
  writeFile("small.mag", tools::writeMag(picture));
  fillBack(0, 0, 640, 465, 77);
  const std::vector<RgbQuad> before(back().colorTable, back().colorTable + 256);
  const LogicalPalette paletteBefore = context.palette;

  EXPECT_EQ(ShowMAG(context, "missing.mag", 0, 0), 0);
  EXPECT_EQ(std::memcmp(back().colorTable, before.data(), sizeof back().colorTable), 0);
  EXPECT_EQ(std::memcmp(&context.palette, &paletteBefore, sizeof paletteBefore), 0);
  EXPECT_EQ(backPixel(0, 0), 77);

  ASSERT_EQ(ShowMAG(context, "small.mag", 0, 0), 1);
  EXPECT_EQ(colorOf(3), test::rgbOf(picture.colors[3]));
  EXPECT_EQ(std::memcmp(back().colorTable + 16, before.data() + 16, 240 * sizeof(RgbQuad)), 0);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(backPixel(x, 1), 15 - x);
}

}  // namespace
}  // namespace rk
