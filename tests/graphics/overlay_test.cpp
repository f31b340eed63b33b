/*
 * Tests how nuki_load lays an 8-bit BMP over the back buffer at a given screen position. Index 4
 * is a hole that keeps what lies underneath; every other index, 0 included, is copied as it
 * stands, and the colour table and window are left alone. Overlays that run past the right or
 * bottom edge are refused with two message boxes, and damaged or unsupported files with one. Parts
 * left of or above the screen are cut off without complaint. The fixture paints the back buffer
 * with kUnder, so backUntouched can show that a refused call drew nothing.
 */
#include "graphics/overlay.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/messages.hpp"
#include "tests/graphics/screen_fixture.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk {
namespace {

using test::put16;
using test::put32;
using tools::BmpPicture;

// The overlays in the hole and cut tests avoid this index, so a pixel still at 200 was not drawn.
constexpr uint8_t kUnder = 200;  // the scene the overlays are laid on

// An 8-bit overlay whose pixel (x, y) is index(x, y); its colour table is
// deliberately unlike the screen's.
BmpPicture overlay(int width, int height, uint8_t (*index)(int, int)) {
  BmpPicture p{width, height, 8, {}, {}};
  // The tests compare back-buffer indices, never colours, so this table only has to differ from
  // the fixture's. Its 16 entries do not limit the indices written below.
  for (int i = 0; i < 16; ++i) p.colors.push_back({uint8_t(255 - i), 0, uint8_t(i)});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.indices.push_back(index(x, y));
  return p;
}

// Index 4 in a diagonal band, index 0 at the corners, else 10 + row.
uint8_t banded(int x, int y) {
  // (0,0) also meets the %5 rule, so it is tested first to keep one opaque index 0. For example
  // (2,3) gives 4, a hole, and (1,2) gives 12.
  if (x == 0 && y == 0) return 0;
  if ((x + y) % 5 == 0) return 4;
  return uint8_t(10 + y);
}

class OverlayTest : public test::ScreenFixture {
 protected:
  // Both surfaces start in known states, so a stray write to either one shows up.
  OverlayTest() {
    fillBack(0, 0, 640, 465, kUnder);
    fillWindow(0x445566);
  }
  // The message boxes shown since `seen` boxes, in order.
  void expectNewBoxes(size_t seen, const std::vector<std::string>& texts) {
    // ASSERT ends the check on a wrong count, which keeps the indexing below in range.
    ASSERT_EQ(boxes().size(), seen + texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(boxes()[seen + i].text, texts[i]) << i;
      // The caption is the context title set by ScreenFixture.
      EXPECT_EQ(boxes()[seen + i].caption, "Rinkaden");
      EXPECT_EQ(boxes()[seen + i].type, kMbIconStop);
    }
  }
  bool backUntouched() {
    for (int y = 0; y < 465; ++y)
      for (int x = 0; x < 640; ++x)
        if (backPixel(x, y) != kUnder) return false;
    return true;
  }
};

TEST_F(OverlayTest, LaysItsIndicesWithIndexFourAsHoles) {
  const BmpPicture picture = overlay(7, 5, banded);
  writeFile("over.bmp", tools::writeBmp(picture));
  const std::vector<RgbQuad> tableBefore(back().colorTable, back().colorTable + 256);

  // At (300,460) the 7x5 overlay ends at x 306 and y 464, the last screen row, so it just fits.
  ASSERT_EQ(nuki_load(context, "over.bmp", 300, 460), 1);
  EXPECT_TRUE(boxes().empty());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const uint8_t v = banded(x, y);
      ASSERT_EQ(backPixel(300 + x, 460 + y), v == 4 ? kUnder : v) << x << "," << y;
    }
  // Checks one pixel on each side of the overlay: left, right and above.
  EXPECT_EQ(backPixel(300, 460), 0);  // index 0 is opaque
  EXPECT_EQ(backPixel(299, 462), kUnder);
  EXPECT_EQ(backPixel(307, 462), kUnder);
  EXPECT_EQ(backPixel(301, 459), kUnder);
  // The colour table, the palette and the window stay as they were.
  EXPECT_EQ(std::memcmp(back().colorTable, tableBefore.data(), sizeof back().colorTable), 0);
  EXPECT_EQ(windowPixel(301, 461), 0x445566u);
}

TEST_F(OverlayTest, RowsAreFourBytesApartAndThePaddingIsNeverDrawn) {
  BmpPicture picture = overlay(3, 2, [](int x, int y) { return uint8_t(20 + 3 * y + x); });
  // Rows as stored, bottom row first, with 99 in each padding byte.
  const std::vector<uint8_t> rows = {23, 24, 25, 99, 20, 21, 22, 99};
  writeFile("three.bmp", tools::writeBmpWithPixelData(picture, tools::BmpCompression::None, rows));

  ASSERT_EQ(nuki_load(context, "three.bmp", 0, 0), 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(backPixel(x, y), 20 + 3 * y + x);
  // Column 3 would hold the padding byte 99 if it were drawn.
  EXPECT_EQ(backPixel(3, 0), kUnder);
  EXPECT_EQ(backPixel(3, 1), kUnder);
}

TEST_F(OverlayTest, AWholeScreenOverlayFitsAndOnePixelMoreIsRefused) {
  writeFile("full.bmp", tools::writeBmp(overlay(640, 465, [](int x, int y) { return uint8_t(x + y); })));
  ASSERT_EQ(nuki_load(context, "full.bmp", 0, 0), 1);
  // 639 + 464 = 1103, which wraps to 79 as a uint8_t. At (4,0), x + y = 4, so that pixel is a
  // hole.
  EXPECT_EQ(backPixel(639, 464), uint8_t(639 + 464));
  EXPECT_EQ(backPixel(4, 0), kUnder);  // a hole

  // Restores the scene so that backUntouched judges only the refused calls.
  fillBack(0, 0, 640, 465, kUnder);
  writeFile("wide.bmp", tools::writeBmp(overlay(641, 1, [](int, int) { return uint8_t(1); })));
  writeFile("tall.bmp", tools::writeBmp(overlay(1, 466, [](int, int) { return uint8_t(1); })));
  writeFile("small.bmp", tools::writeBmp(overlay(10, 10, [](int, int) { return uint8_t(1); })));
  struct Case {
    const char* name;
    int x, y;
  };
  // 631 + 10 = 641 > 640 and 456 + 10 = 466 > 465. The two positions near INT_MAX would overflow
  // an int if the size were added to them.
  const Case refused[] = {{"wide.bmp", 0, 0}, {"tall.bmp", 0, 0}, {"small.bmp", 631, 0}, {"small.bmp", 0, 456},
                          {"small.bmp", 2147483647, 0}, {"small.bmp", -5, 2147483640}};
  for (const Case& c : refused) {
    const size_t seen = boxes().size();
    EXPECT_EQ(nuki_load(context, c.name, c.x, c.y), 0) << c.name << " " << c.x << "," << c.y;
    // The edge refusal shows the outside message first, then the memory message with the file name
    // appended.
    expectNewBoxes(seen, {kMsgNukiOutside, std::string(kMsgNukiBad) + c.name});
  }
  EXPECT_TRUE(backUntouched());
}

TEST_F(OverlayTest, PartsLeftOfOrAboveTheScreenAreCut) {
  writeFile("o.bmp", tools::writeBmp(overlay(6, 4, [](int x, int y) { return uint8_t(50 + 10 * y + x); })));
  // Only overlay row 3 lands on screen row 0, and overlay columns 2..5 land on x 0..3.
  ASSERT_EQ(nuki_load(context, "o.bmp", -2, -3), 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(backPixel(x, 0), 50 + 30 + x + 2);
  EXPECT_EQ(backPixel(4, 0), kUnder);
  EXPECT_EQ(backPixel(0, 1), kUnder);
  // Wholly off the screen to the left or above: nothing drawn, nothing refused.
  for (auto [x, y] : {std::pair{-6, 0}, std::pair{0, -4}, std::pair{-2147483647 - 1, -2147483647 - 1}}) {
    fillBack(0, 0, 640, 465, kUnder);
    EXPECT_EQ(nuki_load(context, "o.bmp", x, y), 1) << x << "," << y;
    EXPECT_TRUE(backUntouched()) << x << "," << y;
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(OverlayTest, FilesItCannotLaySafelyAreRefusedWithTheMemoryMessage) {
  const std::vector<uint8_t> good = tools::writeBmp(overlay(8, 4, [](int, int) { return uint8_t(1); }));
  std::vector<uint8_t> fourBit = tools::writeBmp(test::patternPicture(8, 4, 4, 16));
  std::vector<uint8_t> rle = tools::writeBmp(overlay(8, 4, [](int, int) { return uint8_t(1); }),
                                            tools::BmpCompression::Rle8);
  // Removing 8 bytes drops one 8-byte row. The size field is patched so that only the row count
  // disagrees.
  std::vector<uint8_t> rowsMissing = good;  // the header says 4 rows, the file holds 3
  rowsMissing.resize(rowsMissing.size() - 8);
  put32(rowsMissing, test::kFileSizeAt, uint32_t(rowsMissing.size()));
  std::vector<uint8_t> tableMissing = good;  // a colour table larger than the file
  // 4000 entries would need 16000 table bytes.
  put32(tableMissing, test::kColorsUsedAt, 4000);
  std::vector<uint8_t> sizeWrong = good;
  put32(sizeWrong, test::kFileSizeAt, uint32_t(good.size() + 1));
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"four.bmp", fourBit}, {"rle.bmp", rle}, {"rows.bmp", rowsMissing},
      {"table.bmp", tableMissing}, {"size.bmp", sizeWrong}};
  for (const auto& [name, bytes] : files) {
    writeFile(name, bytes);
    const size_t seen = boxes().size();
    EXPECT_EQ(nuki_load(context, name, 10, 10), 0) << name;
    expectNewBoxes(seen, {std::string(kMsgNukiBad) + name});
  }
  const size_t seen = boxes().size();
  EXPECT_EQ(nuki_load(context, "missing.bmp", 0, 0), 0);
  expectNewBoxes(seen, {std::string(kMsgNukiNotOpen) + "missing.bmp"});
  EXPECT_TRUE(backUntouched());
}

TEST_F(OverlayTest, JapaneseTextsAreExactCodePage932Bytes) {
  EXPECT_STREQ(kMsgNukiOutside,
               "\x89\xE6\x91\x9C\x82\xAA\x95\x5C\x8E\xA6\x97\xCC\x88\xE6\x82\xF0\x92\xB4\x82\xA6"
               "\x82\xC4\x82\xA2\x82\xDC\x82\xB7");  // 画像が表示領域を超えています
  EXPECT_STREQ(kMsgNukiBad, "\x83\x81\x83\x82\x83\x8A\x83\x47\x83\x89\x81\x5B! nuki_load ");  // メモリエラー!
}

}  // namespace
}  // namespace rk
