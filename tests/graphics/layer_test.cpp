/*
 * Tests Layer, an overlay picture tied to the screen context. Load reads the picture's size and
 * pixels and draws nothing. Show saves what the window showed under the layer's rectangle, then
 * draws the picture into the back buffer and onto the window. Hide keeps the layer's current
 * pixels for the next Show and puts the saved pixels back. Each test starts from a scene of index
 * 10 in both the back buffer and the window, built by the fixture constructor. The tests also
 * cover message boxes for empty or failing layers, clipping at the 640x465 screen edges, calls
 * made after the back buffer is released, and Present copying only the layer's rectangle.
 */
#include "graphics/layer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/color_map.hpp"
#include "graphics/screen.hpp"
#include "resources/messages.hpp"
#include "tests/graphics/screen_fixture.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk {
namespace {

// The fixture's colour-table entry i, as a picture colour: pictures made of
// these land in the back buffer as exactly those indices.
tools::BmpColor entryColor(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)}; }

// The layer's place and size; the frame picture is written at exactly this size.
constexpr int kLayerX = 100, kLayerY = 50, kLayerWidth = 16, kLayerHeight = 8;
constexpr uint8_t kFrameIndex = 60;  // the frame picture is entry 60 with a border of entry 61

class LayerTest : public test::ScreenFixture {
 protected:
  // Builds a 16x8 frame whose table holds the colours of entries 60 and 61. Each pixel gets index
  // 1 on the border and 0 inside, so it lands as 61 on the border and 60 inside.
  LayerTest() {
    tools::BmpPicture frame{kLayerWidth, kLayerHeight, 8, {entryColor(kFrameIndex), entryColor(61)}, {}};
    for (int y = 0; y < kLayerHeight; ++y)
      for (int x = 0; x < kLayerWidth; ++x)
        frame.indices.push_back(x == 0 || y == 0 || x == kLayerWidth - 1 || y == kLayerHeight - 1);
    writeFile("frame.bmp", tools::writeBmp(frame));
    // The scene: index 10 everywhere, presented.
    fillBack(0, 0, 640, 465, 10);
    // Presented so the window and the back buffer agree on index 10 before each test.
    PresentScreen(context);
  }

  // Mirrors the border rule used when the frame was built.
  uint8_t framePixel(int x, int y) {
    return x == 0 || y == 0 || x == kLayerWidth - 1 || y == kLayerHeight - 1 ? 61 : kFrameIndex;
  }
  // Every pixel of the layer's rectangle, in the back buffer and on the window.
  void expectLayerArea(uint8_t index, const char* where) {
    for (int y = kLayerY; y < kLayerY + kLayerHeight; ++y)
      for (int x = kLayerX; x < kLayerX + kLayerWidth; ++x) {
        // Both the back buffer and the window are checked; ASSERT stops at the first wrong pixel.
        ASSERT_EQ(backPixel(x, y), index) << where << " at " << x << "," << y;
        ASSERT_EQ(windowPixel(x, y), colorOf(index)) << where << " at " << x << "," << y;
      }
  }
  void expectFrameShown() {
    for (int y = 0; y < kLayerHeight; ++y)
      for (int x = 0; x < kLayerWidth; ++x) {
        ASSERT_EQ(backPixel(kLayerX + x, kLayerY + y), framePixel(x, y)) << x << "," << y;
        ASSERT_EQ(windowPixel(kLayerX + x, kLayerY + y), colorOf(framePixel(x, y)));
      }
  }
  // The box at position `at` in the recorded list, with its text, caption and icon type.
  void expectBox(size_t at, const char* text, uint32_t type) {
    ASSERT_GT(boxes().size(), at);
    EXPECT_EQ(boxes()[at].text, text);
    EXPECT_EQ(boxes()[at].caption, "Rinkaden");
    EXPECT_EQ(boxes()[at].type, type);
  }
};

TEST_F(LayerTest, ShowCoversAndHidePutsBackWhatTheWindowShowed) {
  Layer layer(context);
  // Load only sizes and creates the layer; the area below still shows 10.
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  EXPECT_EQ(layer.isCreated, 1);
  EXPECT_EQ(layer.width, kLayerWidth);
  EXPECT_EQ(layer.height, kLayerHeight);
  expectLayerArea(10, "loading draws nothing");

  // Drawn into the back buffer but never presented: the window still shows 10.
  fillBack(kLayerX, kLayerY, kLayerWidth, kLayerHeight, 20);
  // The area under the layer is taken from the window, which still shows 10, not from the back
  // buffer's unpresented 20.
  EXPECT_EQ(layer.Show(context), 1);
  EXPECT_EQ(layer.isShown, 1);
  expectFrameShown();
  // The pixel just left of the layer is untouched.
  EXPECT_EQ(windowPixel(kLayerX - 1, kLayerY), colorOf(10));

  EXPECT_EQ(layer.Hide(context), 1);
  EXPECT_EQ(layer.isShown, 0);
  expectLayerArea(10, "the window's older content is back");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(LayerTest, ShowingShownOrHidingHiddenDrawsNothing) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  // Hide returns 0 when the layer is not shown and draws nothing.
  EXPECT_EQ(layer.Hide(context), 0);
  expectLayerArea(10, "hide while hidden");

  ASSERT_EQ(layer.Show(context), 1);
  const std::vector<uint32_t> captured = layer.underBitmap.pixels;
  fillBack(0, 0, 640, 465, 30);
  PresentScreen(context);
  // A second Show returns 0, draws nothing and does not recapture: underBitmap still holds the
  // 10s.
  EXPECT_EQ(layer.Show(context), 0);
  expectLayerArea(30, "show while shown");
  EXPECT_EQ(layer.underBitmap.pixels, captured);

  ASSERT_EQ(layer.Hide(context), 1);
  // The restore uses the capture from the first Show, even though the window since showed 30.
  expectLayerArea(10, "the earlier capture");
  fillBack(0, 0, 640, 465, 40);
  EXPECT_EQ(layer.Hide(context), 0);
  EXPECT_EQ(backPixel(kLayerX, kLayerY), 40);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(LayerTest, TextDrawnOnTheLayerComesBackWithIt) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  ASSERT_EQ(layer.Show(context), 1);
  fillBack(kLayerX + 3, kLayerY + 2, 5, 3, 99);  // "text", drawn on back buffer and window
  presentRect(context, kLayerX + 3, kLayerY + 2, 5, 3);

  ASSERT_EQ(layer.Hide(context), 1);
  expectLayerArea(10, "hidden");
  // The Hide before this Show kept the text drawn over the layer, so it comes back with the frame.
  ASSERT_EQ(layer.Show(context), 1);
  for (int y = 0; y < kLayerHeight; ++y)
    for (int x = 0; x < kLayerWidth; ++x) {
      const bool text = x >= 3 && x < 8 && y >= 2 && y < 5;
      const uint8_t expected = text ? 99 : framePixel(x, y);
      ASSERT_EQ(backPixel(kLayerX + x, kLayerY + y), expected) << x << "," << y;
      ASSERT_EQ(windowPixel(kLayerX + x, kLayerY + y), colorOf(expected)) << x << "," << y;
    }
}

TEST_F(LayerTest, ClsFillsItsRectangleAndPresentsTheWholeLayer) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  // The table index nearest to RGB 0, the colour Cls fills with.
  const uint8_t black = nearestColorIndex(back(), 0);

  // Hidden: the message, then the fill lands on the picture in the back buffer.
  layer.Cls(context, kLayerX + 2, kLayerY + 2, 4, 3);
  ASSERT_EQ(boxes().size(), 1u);
  expectBox(0, kMsgClsNotActive, kMbIconExclamation);
  EXPECT_EQ(backPixel(kLayerX + 2, kLayerY + 2), black);
  EXPECT_EQ(backPixel(kLayerX + 5, kLayerY + 4), black);
  // x + 6 is just right of the filled columns 2 to 5.
  EXPECT_EQ(backPixel(kLayerX + 6, kLayerY + 2), 10);
  EXPECT_EQ(windowPixel(kLayerX + 2, kLayerY + 2), colorOf(black));

  // Shown: no message; the unpresented change elsewhere in the layer's
  // rectangle reaches the window too, but not outside it.
  ASSERT_EQ(layer.Show(context), 1);
  backPixel(kLayerX + 15, kLayerY + 7) = 77;
  backPixel(kLayerX + 16, kLayerY + 7) = 77;
  // While shown, Cls presents the whole 16x8 layer. The 77 at column 15 reaches the window, while
  // the one at column 16, just outside, does not.
  layer.Cls(context, kLayerX + 1, kLayerY + 1, 2, 2);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(windowPixel(kLayerX + 1, kLayerY + 1), colorOf(black));
  EXPECT_EQ(windowPixel(kLayerX + 3, kLayerY + 1), colorOf(kFrameIndex));
  EXPECT_EQ(windowPixel(kLayerX + 15, kLayerY + 7), colorOf(77));
  EXPECT_EQ(windowPixel(kLayerX + 16, kLayerY + 7), colorOf(10));
}

TEST_F(LayerTest, DestroyingAShownLayerPutsBackWhatLayUnder) {
  {
    Layer layer(context);
    layer.Load(context, kLayerX, kLayerY, "frame.bmp");
    ASSERT_EQ(layer.Show(context), 1);
    expectFrameShown();
  }
  expectLayerArea(10, "after destruction");
}

TEST_F(LayerTest, LoadWhileShownKeepsItShownWithANeverCapturedUnderBitmap) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  ASSERT_EQ(layer.Show(context), 1);
  tools::BmpPicture wide{32, 4, 8, {entryColor(70)}, std::vector<uint8_t>(128, 0)};
  writeFile("wide.bmp", tools::writeBmp(wide));

  // Reloading while shown changes the size but keeps isShown set and redraws nothing.
  layer.Load(context, kLayerX, kLayerY, "wide.bmp");
  EXPECT_EQ(layer.isShown, 1);
  EXPECT_EQ(layer.width, 32);
  expectFrameShown();  // the window keeps the old frame

  ASSERT_EQ(layer.Hide(context), 1);
  const uint8_t black = nearestColorIndex(back(), 0);
  // The under-bitmap was never filled at the new 32x4 size, so Hide draws black across the new
  // width.
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(backPixel(kLayerX + x, kLayerY), black) << x;
    EXPECT_EQ(windowPixel(kLayerX + x, kLayerY), colorOf(black)) << x;
  }
  EXPECT_EQ(backPixel(kLayerX + 1, kLayerY + 4), kFrameIndex);  // below the new size: untouched
  // That hide took the layer's picture from the back buffer, so the new
  // picture itself is not what the next show brings.
  ASSERT_EQ(layer.Show(context), 1);
  EXPECT_EQ(backPixel(kLayerX + 1, kLayerY + 1), kFrameIndex);
  EXPECT_EQ(backPixel(kLayerX + 31, kLayerY + 3), 10);
}

// A layer that was never loaded warns with kMsgWindowFileMissing on each Show and Hide. Hide
// returns 0 only while not shown, and nothing is drawn.
TEST_F(LayerTest, AnEmptyLayerWarnsAndDrawsNothing) {
  Layer layer(context);
  EXPECT_EQ(layer.Hide(context), 0);
  ASSERT_EQ(boxes().size(), 1u);
  expectBox(0, kMsgWindowFileMissing, kMbIconExclamation);

  EXPECT_EQ(layer.Show(context), 1);
  EXPECT_EQ(layer.isShown, 1);
  expectBox(1, kMsgWindowFileMissing, kMbIconExclamation);
  EXPECT_EQ(layer.Hide(context), 1);
  expectBox(2, kMsgWindowFileMissing, kMbIconExclamation);
  EXPECT_EQ(layer.isShown, 0);
  EXPECT_EQ(backPixel(0, 0), 10);
  EXPECT_EQ(windowPixel(0, 0), colorOf(10));
}

TEST_F(LayerTest, AMissingPictureStillCreatesTheLayer) {
  Layer layer(context);
  layer.Load(context, 5, 6, "none.bmp");
  // Load tries getinformation and then chr_load, and each reports the missing file with its own
  // box.
  ASSERT_EQ(boxes().size(), 2u);
  expectBox(0, (std::string(kMsgGetInfoNotOpen) + "none.bmp").c_str(), kMbIconStop);
  expectBox(1, (std::string(kMsgChrLoadNotOpen) + "none.bmp").c_str(), kMbIconStop);
  EXPECT_EQ(layer.isCreated, 1);
  EXPECT_EQ(layer.x, 5);
  EXPECT_EQ(layer.width, 0);
  // Size 0x0, so Show and Hide succeed silently with nothing to draw.
  EXPECT_EQ(layer.height, 0);
  EXPECT_EQ(layer.Show(context), 1);
  EXPECT_EQ(layer.Hide(context), 1);
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(backPixel(5, 6), 10);

  // A later failing load keeps the size it had: a black box of that size.
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  layer.Load(context, kLayerX, kLayerY, "none.bmp");
  EXPECT_EQ(layer.width, kLayerWidth);
  ASSERT_EQ(layer.Show(context), 1);
  expectLayerArea(nearestColorIndex(back(), 0), "black box");
}

TEST_F(LayerTest, APictureTooLargeToHoldWarnsAndDrawsNothing) {
  std::vector<uint8_t> huge = tools::writeBmp(tools::BmpPicture{2, 2, 8, {entryColor(1)}, {0, 0, 0, 0}});
  // The header claims 5000x5000, far more than the file holds.
  test::put32(huge, test::kWidthAt, 5000);
  test::put32(huge, test::kHeightAt, 5000);
  writeFile("huge.bmp", huge);
  Layer layer(context);
  layer.Load(context, 0, 0, "huge.bmp");
  ASSERT_EQ(boxes().size(), 2u);
  // The first box warns about the screen device, then chr_load refuses the file.
  expectBox(0, kMsgNoScreenDc, kMbIconExclamation);
  expectBox(1, (std::string(kMsgChrLoadBad) + "huge.bmp").c_str(), kMbIconStop);
  EXPECT_EQ(layer.Show(context), 1);
  EXPECT_EQ(layer.Hide(context), 1);
  EXPECT_EQ(backPixel(0, 0), 10);
}

TEST_F(LayerTest, ALayerReachingPastTheScreenEdgeIsCut) {
  for (auto [x, y] : {std::pair{630, 460}, {-10, -5}}) {
    Layer layer(context);
    layer.Load(context, x, y, "frame.bmp");
    ASSERT_EQ(layer.Show(context), 1);
    // The screen corner the layer covers. At (630,460) that is (639,464), frame pixel (9,4); at
    // (-10,-5) it is (0,0), frame pixel (10,5).
    const int insideX = x < 0 ? 0 : 639, insideY = y < 0 ? 0 : 464;
    EXPECT_EQ(backPixel(insideX, insideY), framePixel(insideX - x, insideY - y));
    ASSERT_EQ(layer.Hide(context), 1);
    EXPECT_EQ(backPixel(insideX, insideY), 10);
    EXPECT_EQ(windowPixel(insideX, insideY), colorOf(10));
  }
}

TEST_F(LayerTest, NothingIsDrawnOnceTheDisplayIsReleased) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  ASSERT_EQ(layer.Show(context), 1);
  BackBuffer* released = context.backDc;
  // With backDc null, Show, Hide, Cls, Present and FillBox all run without drawing.
  context.backDc = nullptr;
  fillWindow(0x0F0F0F);

  EXPECT_EQ(layer.Hide(context), 1);
  EXPECT_EQ(layer.Show(context), 1);
  layer.Cls(context, kLayerX, kLayerY, 4, 4);
  PresentScreen(context);
  FillBox(DrawTarget::of(context.backDc), 0, 0, 640, 465, 0);
  EXPECT_EQ(windowPixel(kLayerX, kLayerY), 0x0F0F0Fu);
  // The released buffer still holds the frame border, drawn by the Show before the release.
  EXPECT_EQ(released->row(kLayerY)[kLayerX], 61);
  // Still shown: the destructor's hide must not need the display either.
}

TEST_F(LayerTest, PresentingCopiesOnlyItsRectangle) {
  Layer layer(context);
  layer.Load(context, kLayerX, kLayerY, "frame.bmp");
  fillBack(0, 0, 640, 465, 44);
  // Present copies from the back buffer to the window inside the layer's rectangle only.
  layer.Present(context);
  EXPECT_EQ(windowPixel(kLayerX, kLayerY), colorOf(44));
  EXPECT_EQ(windowPixel(kLayerX + kLayerWidth - 1, kLayerY + kLayerHeight - 1), colorOf(44));
  EXPECT_EQ(windowPixel(kLayerX + kLayerWidth, kLayerY), colorOf(10));
  EXPECT_EQ(windowPixel(kLayerX, kLayerY - 1), colorOf(10));

  // entryColor(255) is (255, 0, 127), so the colour maps exactly to index 255.
  FillBox(DrawTarget::of(context.backDc), 0, 0, 640, 465, makeColorRef(255, 0, 127));
  PresentScreen(context);
  EXPECT_EQ(backPixel(0, 0), 255);
  EXPECT_EQ(windowPixel(639, 464), colorOf(255));
}

}  // namespace
}  // namespace rk
