/*
 * Tests the screen reveals and picture pans on the headless engine. Each test fills the back
 * buffer and colour table with known values, runs one transition, and checks three things: the
 * value it returns, how far the platform clock has moved, and which window pixels now show the
 * back buffer. A quit message, a confirmed window close or a scripted input is used to stop a
 * transition part way through. The result is compared with the pixels that the steps drawn so far
 * should have shown.
 */
#include "graphics/transitions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/color_map.hpp"
#include "graphics/screen.hpp"
#include "platform/headless/input_script.hpp"
#include "resources/messages.hpp"
#include "shell/display.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/null_platform.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk {
namespace {

using test::EngineHarness;

constexpr uint32_t kUnpresented = 0xFF00FF;  // a window colour no table entry has

// Distinct colours in every entry, a pattern in the back buffer, and a window
// that shows none of it yet.
void prepareScreen(EngineContext& context) {
  BackBuffer& back = *context.backDc;
  // The blue channel equals the index, so each of the 256 entries is a different colour and the
  // colour of a pixel identifies its index.
  for (int i = 0; i < 256; ++i) back.colorTable[i] = RgbQuad{uint8_t(i / 2), uint8_t(255 - i), uint8_t(i), 0};
  back.markColorTableChanged();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) back.row(y)[x] = uint8_t(x * 3 + y * 7);
  // Filling the window with kUnpresented means any pixel a transition writes, even with a wrong
  // colour, differs from an untouched one.
  std::fill(context.windowDc.pixels, context.windowDc.pixels + kScreenWidth * kScreenHeight, kUnpresented);
}

bool presented(EngineContext& context, int x, int y) {
  return context.windowDc.row(y)[x] == colorOfIndex(*context.backDc, context.backDc->row(y)[x]);
}

// The first pixel where the window does not show what shownAt says, or "".
template <typename ShownAt>
std::string firstMismatch(EngineContext& context, ShownAt shownAt) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      // A pixel fails if its shown state is wrong, or if it should be hidden but holds anything
      // except kUnpresented, such as a partly drawn wrong colour.
      const bool shown = shownAt(x, y);
      if (presented(context, x, y) != shown ||
          (!shown && context.windowDc.row(y)[x] != kUnpresented))
        return std::to_string(x) + "," + std::to_string(y) + (shown ? " not shown" : " shown");
    }
  return "";
}

// totalMs is the least time a full run takes, and steps is how many pump-and-sleep rounds it
// makes. For example, checkerReveal takes 4 steps of 20 ms, crossRowWipe 120 steps of 2 ms, and
// crossColumnWipe 80 steps of 5 ms.
struct Reveal {
  const char* name;
  int (*run)(Display&);
  uint32_t totalMs;
  int steps;
};
const Reveal kReveals[] = {
    {"checkerReveal", checkerReveal, 80, 4},
    {"crossRowWipe", crossRowWipe, 240, 120},
    {"crossColumnWipe", crossColumnWipe, 400, 80},
};

TEST(Reveals, ShowTheWholeBackBufferInExactlyTheirLeastTotalTimeAlsoAcrossTheWrap) {
  for (const Reveal& reveal : kReveals) {
    // 0xFFFFFFF0 is 16 ticks before the 32-bit tick count wraps, so every run crosses zero. The
    // unsigned subtraction still gives the elapsed time: 0x40 - 0xFFFFFFF0 = 0x50 = 80.
    for (uint32_t startTick : {0u, 0xFFFFFFF0u}) {
      HeadlessOptions options;
      options.startTick = startTick;
      EngineHarness engine(options, false);
      prepareScreen(engine.context);
      EXPECT_EQ(reveal.run(engine.context), 1) << reveal.name;
      EXPECT_EQ(engine.platform().now() - startTick, reveal.totalMs) << reveal.name << " from " << startTick;
      EXPECT_EQ(firstMismatch(engine.context, [](int, int) { return true; }), "") << reveal.name;
    }
  }
}

TEST(Reveals, TheQuitMessageEndsThemAfterTheStepsDrawnSoFar) {
  struct Case {
    const Reveal& reveal;
    uint64_t quitAfterMs;  // the quit message arrives in the step running then
    bool (*shown)(int x, int y);
  };
  const Case cases[] = {
      {kReveals[0], 10, [](int x, int y) { return x % 16 >= 8 && y % 16 < 8; }},  // upper right
      {kReveals[0], 30, [](int x, int y) { return (x % 16 >= 8) == (y % 16 < 8); }},  // and lower left
      {kReveals[0], 50, [](int x, int y) { return !(x % 16 >= 8 && y % 16 >= 8); }},  // and upper left
      {kReveals[1], 0, [](int, int y) { return y < 2; }},  // the first bottom strip is below the screen
      {kReveals[1], 20, [](int, int y) { return (y < 44 && y % 4 < 2) || (y >= 438 && y % 4 >= 2); }},
      {kReveals[2], 2, [](int x, int) { return x < 4 || x >= 636; }},
      {kReveals[2], 52, [](int x, int) { return (x < 88 && x % 8 < 4) || (x >= 556 && x % 8 >= 4); }},
  };
  for (const Case& c : cases) {
    HeadlessOptions options;
    options.timeLimit = c.quitAfterMs;
    EngineHarness engine(options, false);
    prepareScreen(engine.context);
    // A run stopped by the quit message returns 0, while a completed run returns 1.
    EXPECT_EQ(c.reveal.run(engine.context), 0) << c.reveal.name << " " << c.quitAfterMs;
    EXPECT_EQ(firstMismatch(engine.context, c.shown), "") << c.reveal.name << " " << c.quitAfterMs;
  }
}

// A clock that moves 100 ms at every reading: every step's drawing takes
// longer than the step.
class SlowClock : public test::NullPlatform {
 public:
  // Each reading moves the clock 100 ms, more than any step's length, so every deadline has
  // already passed when it is checked.
  uint32_t tickCount() override { return ticks_ += 100; }
  void sleep(uint32_t) override { ++sleeps; }
  int sleeps = 0;

 private:
  uint32_t ticks_ = 0;
};

TEST(Reveals, EveryStepPumpsAndSleepsOnceEvenWhenItsTimeHasAlreadyPassed) {
  for (const Reveal& reveal : kReveals) {
    SlowClock platform;
    EngineContext context;
    context.window = &platform;
    setUpDisplay(context);
    EXPECT_EQ(reveal.run(context), 1) << reveal.name;
    // One sleep per step, even though none of them had time left to wait.
    EXPECT_EQ(platform.sleeps, reveal.steps) << reveal.name;
  }
}

// A picture whose colours are all different and whose pixels differ along
// both axes, so any misplaced row or column shows.
tools::BmpPicture panPicture(int width, int height) {
  tools::BmpPicture p{width, height, 8, {}, {}};
  // The red channel equals the index, so all 256 colours differ. The index formula x*7+y*13
  // changes along both axes.
  for (int i = 0; i < 256; ++i) p.colors.push_back({uint8_t(i), uint8_t(i / 3), uint8_t(255 - i)});
  p.indices.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.indices[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x * 7 + y * 13);
  return p;
}

// Where the window and the back buffer do not both show the picture placed
// at (placeX, placeY) and seen from (viewX, viewY); "" when they do. Screen
// pixels outside the picture are not looked at.
std::string viewMismatch(EngineContext& context, const tools::BmpPicture& p, int placeX, int placeY,
                         int viewX, int viewY) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      // Screen pixel (x, y) shows picture pixel (x + viewX - placeX, y + viewY - placeY).
      const int px = x + viewX - placeX, py = y + viewY - placeY;
      if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
      const tools::BmpColor c = p.colors[p.indices[size_t(py) * size_t(p.width) + size_t(px)]];
      const uint32_t expected = makeRgb(c.red, c.green, c.blue);
      if (context.windowDc.row(y)[x] != expected) return "window at " + std::to_string(x) + "," + std::to_string(y);
      if (colorOfIndex(*context.backDc, context.backDc->row(y)[x]) != expected)
        return "back buffer at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

using Pan = int (*)(Display&, const char*, int, int);

TEST(Pans, ScrollTwoPixelsEveryTwentyMillisecondsUntilTheFarEdgeIsInView) {
  struct Case {
    const char* what;
    Pan pan;
    int width, height, placeX, placeY;
    int steps, viewX, viewY;  // after the last step
  };
  const Case cases[] = {
      {"down a 931-row picture", panToBottom, 640, 931, 0, 0, 233, 0, 466},
      {"down a 930-row picture", panToBottom, 640, 930, 0, 0, 233, 0, 466},
      {"up a 930-row picture, stopping a row short", panToTop, 640, 930, 0, 0, 232, 0, 1},
      {"up a 466-row picture", panToTop, 640, 466, 0, 0, 0, 0, 1},
      {"up a 467-row picture", panToTop, 640, 467, 0, 0, 0, 0, 2},
      {"left over a 1280-column picture", panToLeft, 1280, 465, 0, 0, 319, 2, 0},
      {"right over a 1280-column picture", panToRight, 1280, 465, 0, 0, 320, 640, 0},
      {"a screen-sized picture", panToRight, 640, 465, 0, 0, 0, 0, 0},
      {"a screen-sized picture", panToTop, 640, 465, 0, 0, 0, 0, 0},
      {"placed at (3, 5) of its surface", panToBottom, 640, 475, 3, 5, 5, 0, 10},
      {"smaller than the screen", panToLeft, 300, 200, 0, 0, 0, -340, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness engine({}, false);
    const tools::BmpPicture picture = panPicture(c.width, c.height);
    engine.dir().write("pan.bmp", tools::writeBmp(picture));
    EXPECT_EQ(c.pan(engine.context, "pan.bmp", c.placeX, c.placeY), 1);
    // The first 80 ms are the four reveal steps that come before scrolling starts.
    EXPECT_EQ(engine.platform().now(), 80u + 20u * uint32_t(c.steps));
    EXPECT_EQ(viewMismatch(engine.context, picture, c.placeX, c.placeY, c.viewX, c.viewY), "");
    EXPECT_TRUE(engine.platform().messageBoxes().empty());
  }
}

TEST(Pans, TheQuitMessageDuringAStepEndsThePanAfterThatStepsStrip) {
  HeadlessOptions options;
  // 130 ms is 10 ms into the third 20 ms scroll step, so the result is view row 6 = 3 steps of 2.
  // The step running when the quit arrived is still drawn.
  options.timeLimit = 80 + 2 * 20 + 10;  // within the third scroll step
  EngineHarness engine(options, false);
  const tools::BmpPicture picture = panPicture(640, 931);
  engine.dir().write("tall.bmp", tools::writeBmp(picture));
  EXPECT_EQ(panToBottom(engine.context, "tall.bmp", 0, 0), 0);
  EXPECT_EQ(viewMismatch(engine.context, picture, 0, 0, 0, 6), "");
}

TEST(Pans, ConfirmedExitDuringAPanStopsItWithNothingMoreDrawn) {
  // The close is confirmed either at once, or after 150 ms, which falls 70 ms into scrolling.
  for (const char* script : {"close\nok\n", "sleep 150\nclose\nok\n"}) {
    HeadlessOptions options;
    options.input = parseInputScript(script).actions;
    EngineHarness engine(options, false);
    engine.dir().write("wide.bmp", tools::writeBmp(panPicture(1280, 465)));
    EXPECT_EQ(panToRight(engine.context, "wide.bmp", 0, 0), 0) << script;
    EXPECT_FALSE(engine.context.displayAlive()) << script;
  }
}

TEST(Pans, APictureWithoutAUsableSizeEndsThePanAtOnce) {
  // A 5000 by 5000 header with no pixel data.
  std::vector<uint8_t> huge = tools::writeBmpWithPixelData({5000, 5000, 8, {}, {}}, tools::BmpCompression::None, {});
  struct Case {
    const char* name;
    std::string message;
    uint32_t type;
  };
  const Case cases[] = {
      {"missing.bmp", std::string(kMsgGetInfoNotOpen) + "missing.bmp", kMbIconStop},
      {"huge.bmp", kMsgNoScreenDc, kMbIconExclamation},
  };
  for (const Case& c : cases) {
    EngineHarness engine({}, false);
    engine.dir().write("huge.bmp", huge);
    prepareScreen(engine.context);
    // Each of the four pans shows its own message box, which is why four boxes are expected.
    for (Pan pan : {panToTop, panToBottom, panToLeft, panToRight}) EXPECT_EQ(pan(engine.context, c.name, 0, 0), 1);
    // A failing pan uses no time and runs no reveal, so the window stays all kUnpresented. The
    // check on the final line of this test confirms it.
    EXPECT_EQ(engine.platform().now(), 0u) << c.name;
    EXPECT_EQ(engine.platform().messageBoxes().size(), 4u) << c.name;
    for (const MessageBoxRecord& box : engine.platform().messageBoxes()) {
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.type, c.type);
    }
    EXPECT_EQ(firstMismatch(engine.context, [](int, int) { return false; }), "") << c.name;
  }
}

// A header without pixels is an empty picture: its colours come in, the
// screen is revealed as it is, and nothing scrolls, whatever the other side.
TEST(Pans, APictureOfNoPixelsInstallsItsColoursAndRevealsTheScreen) {
  // Zero width, zero height and negative width all count as no pixels.
  const std::pair<int, int> sizes[] = {{0, 2000}, {2000, 0}, {-5, 930}};
  for (const auto& [width, height] : sizes) {
    for (Pan pan : {panToTop, panToBottom, panToLeft, panToRight}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      EngineHarness engine({}, false);
      engine.dir().write("empty.bmp", tools::writeBmpWithPixelData(
                                          {width, height, 8, {{10, 20, 30}, {40, 50, 60}}, {}},
                                          tools::BmpCompression::None, {}));
      prepareScreen(engine.context);
      EXPECT_EQ(pan(engine.context, "empty.bmp", 0, 0), 1);
      EXPECT_EQ(engine.platform().now(), 80u);  // the reveal's four steps, no scroll step
      EXPECT_TRUE(engine.platform().messageBoxes().empty());
      // The picture's second colour is now table entry 1.
      EXPECT_EQ(colorOfIndex(*engine.context.backDc, 1), makeRgb(40, 50, 60));
      EXPECT_EQ(firstMismatch(engine.context, [](int, int) { return true; }), "");
    }
  }
}

}  // namespace
}  // namespace rk
