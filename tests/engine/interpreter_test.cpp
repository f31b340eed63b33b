#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/command_table.hpp"
#include "platform/headless/input_script.hpp"
#include "resources/messages.hpp"
#include "shell/entry.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/png_reader.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

TEST(Interpreter, TextBeforeWinSetStopsWithItsOwnCaption) {
  for (const std::string& first : {std::string("A"), std::string("\n")}) {
    EngineHarness engine;
    engine.load(Scenario().text(first).end());
    EXPECT_EQ(engine.run(), 0);
    ASSERT_EQ(engine.platform().messageBoxes().size(), 1u);
    const auto& box = engine.platform().messageBoxes()[0];
    EXPECT_EQ(box.text, kMsgTextWindowNotSet);
    EXPECT_EQ(box.caption, kCaptionTextWindowNotSet);
    EXPECT_EQ(box.type, 0x10u);
  }
}

// How the script ends: every case reaches the end normally and reads nothing past it.
TEST(Interpreter, EndsAtTheEndByteTheFileEndOrATruncatedTail) {
  const Scenario cases[] = {
      Scenario().winSet(0, 0, 80, 30).text("ab"),                 // no 0x1A
      Scenario().winSet(0, 0, 80, 30).text("ab").end().text("c"),  // bytes after 0x1A
      Scenario().winSet(0, 0, 80, 30).raw({'@', 0x1A}),            // "@" then the end byte
      Scenario().winSet(0, 0, 80, 30).raw({'@'}),                  // "@" as the last byte
      Scenario().winSet(0, 0, 80, 30).raw({0x82}),                 // lead byte as the last byte
      Scenario().winSet(0, 0, 80, 30).raw({'@', 14, 1, 0}),        // block runs past the end
      Scenario().winSet(0, 0, 80, 30).raw({'@', 17, 'a', 0, 'L'}), // option list runs past the end
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EngineHarness engine;
    engine.load(cases[i]);
    EXPECT_EQ(engine.run(), 1) << "case " << i;
    EXPECT_TRUE(engine.platform().messageBoxes().empty()) << "case " << i;
  }
}

TEST(Interpreter, UnknownCommandNumberIsShownAsText) {
  EngineHarness engine;
  engine.load(Scenario().winSet(0, 0, 80, 30).raw({'@', 'A'}).end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.state.textCursorX, 8);  // "A" drawn as one half-width character
}

TEST(Interpreter, FullLineThenLineBreakLeavesNoEmptyLine) {
  EngineHarness engine;
  engine.load(Scenario().winSet(0, 0, 80, 30).text(std::string(80, 'x') + "\ny").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.state.textCursorY, 16);
  EXPECT_EQ(engine.state.textCursorX, 8);
}

TEST(Interpreter, FullWidthCharacterInTheLastCellOverhangsThenWraps) {
  EngineHarness engine;
  engine.load(Scenario().winSet(8, 0, 80, 30).text(std::string(79, 'x') + "\x82\xA0").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.state.textCursorX, 8);
  EXPECT_EQ(engine.state.textCursorY, 16);
}

TEST(Interpreter, LastLineBreakOfAPageWaitsClearsAndRestartsAtTheOrigin) {
  EngineHarness engine;
  engine.load(Scenario().winSet(16, 32, 10, 2).text("a\nb\nc").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.clickWaits(), 1);
  EXPECT_EQ(engine.state.textCursorX, 24);
  EXPECT_EQ(engine.state.textCursorY, 32);
}

// The pixels of the 16 x 16 area at the origin, the text area of WinSet(0, 0, 2, 1).
std::vector<uint32_t> originArea(std::span<const uint32_t> screen) {
  std::vector<uint32_t> area;
  for (size_t y = 0; y < 16; ++y)
    area.insert(area.end(), screen.begin() + ptrdiff_t(y * kScreenWidth),
                screen.begin() + ptrdiff_t(y * kScreenWidth + 16));
  return area;
}

// A full page stays on the window through its click wait and is cleared only after the click.
TEST(Interpreter, FullPageStaysOnScreenDuringItsClickWaitAndIsClearedAfter) {
  std::vector<uint32_t> atTheWait[2];
  for (const std::string text : {"  ", "ab"}) {
    test::TempDir frames;
    HeadlessOptions options;
    options.framesDir = frames.path().string();
    EngineHarness engine(options);
    engine.load(Scenario().winSet(0, 0, 2, 1).text(text).end());
    EXPECT_EQ(engine.run(), 1);
    ASSERT_EQ(engine.clickWaits(), 1);
    int width = 0, height = 0;
    const std::vector<uint32_t> frame = test::readPng(frames.path() / "0001.png", width, height);
    ASSERT_EQ(frame.size(), size_t(kScreenWidth) * kScreenHeight);
    atTheWait[text == "ab"] = originArea(frame);
    EXPECT_EQ(originArea(engine.platform().framePixels()), std::vector<uint32_t>(256, 0)) << text;
  }
  EXPECT_NE(atTheWait[1], atTheWait[0]);  // the letters are there, not just the window
}

TEST(Interpreter, HugeTextWindowsAndPensNeverOverflow) {
  struct Case {
    int x, y, columns, rows;
    int penX, penY;  // after "AB\nC"
    int clickWaits;
  };
  const Case cases[] = {
      {0, 0, 0x10000000, 4, 8, 16, 0},
      {0, 0, 10, 0x10000000, 8, 16, 0},
      // The pen stops at the largest coordinate instead of wrapping round.
      {INT32_MAX - 4, INT32_MAX - 4, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0},
      // A window of negative size is full after every character: each one
      // wraps, fills the page and waits for a click (the line break after
      // the full line of "B" is swallowed).
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.columns << "x" << c.rows);
    EngineHarness engine;
    engine.load(Scenario().winSet(c.x, c.y, c.columns, c.rows).text("AB\nC").end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.state.textCursorX, c.penX);
    EXPECT_EQ(engine.state.textCursorY, c.penY);
    EXPECT_EQ(engine.clickWaits(), c.clickWaits);
    // Clearing the whole window puts the pen back at its origin.
    engine.load(Scenario().cls().end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.state.textCursorX, c.x);
    EXPECT_EQ(engine.state.textCursorY, c.y);
  }
}

TEST(Interpreter, WinSetMidPageMovesThePenOnly) {
  EngineHarness engine;
  engine.load(Scenario().winSet(0, 0, 80, 30).text("ab").winSet(100, 200, 10, 3).end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.state.textCursorX, 100);
  EXPECT_EQ(engine.state.textCursorY, 200);
  EXPECT_EQ(engine.state.textColumns, 10);
  EXPECT_EQ(engine.state.textRows, 3);
}

TEST(Interpreter, EveryCommandLeavesTheCursorAfterItsBlock) {
  // Each command is followed by "Z", which must be the next thing drawn.
  for (int number = 0; number <= 22; ++number) {
    if (number == 15 || number == 16 || number == 17 || number == 18 || number == 21) continue;
    Scenario script = Scenario().winSet(0, 0, 80, 30).command(uint8_t(number));
    const int length = kCommandTable[number].blockLength();
    if (number == 0) script.integer(0).integer(0).integer(80).integer(30);
    else if (number == 19) script.integer(1).integer('=').integer(2);
    else if (number == 20) script.integer(1).integer(0).integer(1);
    else script.text(std::string(size_t(length), '\0'));
    script.text("Z").end();
    EngineHarness engine;
    engine.load(script);
    EXPECT_EQ(engine.run(), 1) << kCommandTable[number].name;
    EXPECT_EQ(engine.state.textCursorX, 8) << kCommandTable[number].name;
  }
}

TEST(Interpreter, TextSpeedIsTheDelayAfterEachCharacter) {
  // The first character's pump follows no earlier pump, so at speed 0 it costs nothing.
  const std::pair<int32_t, uint32_t> cases[] = {{0, 3}, {5, 20}, {20, 80}};
  for (const auto& [speed, total] : cases) {
    EngineHarness engine;
    engine.context.textSpeed = speed;
    engine.load(Scenario().winSet(0, 0, 80, 30).text("abcd").end());
    const uint32_t start = engine.platform().now();
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.platform().now() - start, total) << "speed " << speed;
  }
}

TEST(Interpreter, ExitDuringACharacterStopsWithoutTheEndMessage) {
  HeadlessOptions options;
  options.input = parseInputScript("menu 3\nok\n").actions;
  EngineHarness engine(options);
  engine.load(Scenario().winSet(0, 0, 80, 30).text("abcdef").end());
  EXPECT_EQ(engine.run(), 0);
  EXPECT_EQ(engine.context.quitRequested, 1);
  EXPECT_FALSE(engine.context.displayAlive());
  EXPECT_EQ(engine.platform().messageBoxes().size(), 1u);  // only the confirmation
}

TEST(EngineStart, MissingFirstScenarioStops) {
  test::TempDir dir;
  test::ScopedCurrentDir cwd(dir.path());
  HeadlessPlatform platform;
  RunReport report;
  EXPECT_EQ(WinMain(platform, &report), 0);
  EXPECT_FALSE(report.engineStarted);
  ASSERT_EQ(platform.messageBoxes().size(), 1u);
  EXPECT_EQ(platform.messageBoxes()[0].text, kMsgSeen0NotOpen);
}

TEST(EngineStart, AQuitQueuedBeforeTheFirstPumpEndsTheProgramBeforeAnythingIsDrawn) {
  test::TempDir dir;
  dir.write("seen0.snr", Scenario().winSet(0, 0, 80, 30).text("hi").end().bytes());
  test::ScopedCurrentDir cwd(dir.path());
  HeadlessPlatform platform;
  platform.postQuitMessage();
  RunReport report;
  EXPECT_EQ(WinMain(platform, &report), 0);
  EXPECT_FALSE(report.engineStarted);
  EXPECT_EQ(report.scenarioResult, -1);
  EXPECT_TRUE(platform.messageBoxes().empty());
  EXPECT_EQ(platform.queuedMessages(), 0u);
}

TEST(EngineStart, ScenarioEndShowsTheClosingNotice) {
  test::TempDir dir;
  dir.write("seen0.snr", Scenario().winSet(0, 0, 80, 30).flagSet(2, '=', 5).text("hi").end().bytes());
  test::ScopedCurrentDir cwd(dir.path());
  HeadlessPlatform platform;
  RunReport report;
  EXPECT_EQ(WinMain(platform, &report), 0);
  EXPECT_EQ(report.scenarioResult, 1);
  EXPECT_EQ(report.flags[2], 5);
  EXPECT_EQ(report.scenarioName, "seen0.snr");
  // No palette.pal here: the loader reports it, and the story still plays.
  ASSERT_FALSE(platform.messageBoxes().empty());
  EXPECT_EQ(platform.messageBoxes().back().text, kMsgScenarioEnd);
  EXPECT_EQ(platform.messageBoxes().back().type, 0x40u);
}

}  // namespace
}  // namespace rk

namespace rk {
namespace {

// Counts the pixels of a cell that carry the given colour.
int countInCell(const test::EngineHarness& engine, RgbView window, int x0, int y0, uint32_t rgb) {
  (void)engine;
  int count = 0;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 16; ++x) count += window.row(y)[x] == rgb;
  return count;
}

TEST(Interpreter, CharactersAreWhiteOnTheWindowAndTheBackBufferAlike) {
  test::EngineHarness engine;
  engine.load(test::Scenario().winSet(40, 40, 80, 30).text("\x88\xA4").end());  // 愛
  EXPECT_EQ(engine.run(), 1);
  RgbView window = engine.platform().frame();
  const int inked = countInCell(engine, window, 40, 40, 0xFFFFFF);
  EXPECT_GT(inked, 20);
  int backInked = 0;
  for (int y = 40; y < 56; ++y)
    for (int x = 40; x < 56; ++x) {
      const uint8_t index = engine.context.backDc->row(y)[x];
      const RgbQuad& q = engine.context.backDc->colorTable[index];
      backInked += (q.red == 255 && q.green == 255 && q.blue == 255);
    }
  EXPECT_EQ(backInked, inked);
}

// With no white in the palette the window shows the entry the back buffer
// gets, at once, not white until the next present.
TEST(Interpreter, CharactersOnTheWindowHaveTheColourOfTheBackBuffer) {
  test::EngineHarness engine;
  BackBuffer& back = *engine.context.backDc;
  for (int i = 1; i < 256; ++i) back.colorTable[i] = RgbQuad{200, 200, 200, 0};
  back.markColorTableChanged();
  engine.load(test::Scenario().winSet(40, 40, 80, 30).text("A").end());
  EXPECT_EQ(engine.run(), 1);
  RgbView window = engine.platform().frame();
  EXPECT_EQ(countInCell(engine, window, 40, 40, 0xFFFFFF), 0);
  EXPECT_GT(countInCell(engine, window, 40, 40, 0xC8C8C8), 10);
}

}  // namespace
}  // namespace rk

namespace rk {
namespace {

// "@Label 1 ... @Jump L1": the story spins without ever waiting.
Scenario spinning(Scenario inside = Scenario()) {
  Scenario s = Scenario().winSet(0, 0, 80, 30).label(1);
  s.text(inside.str());
  return s.jump("L1").end();
}

// Its steps count toward the virtual time, and the window is served between
// them as in a wait: the limit stops it, and so do the close box and Exit.
TEST(Interpreter, StoryThatNeverWaitsAnswersTheWindowAndMeetsTheTimeLimit) {
  struct Case {
    const char* what;
    Scenario story;
    const char* input;
    bool limitPassed;
    int boxes;  // the quit confirmation
  };
  const Case cases[] = {
      {"a jump back", spinning(), "", true, 0},
      {"a sound of no length", spinning(Scenario().musicOnce("empty.wav")), "", true, 0},
      {"the close box", spinning(), "sleep 10\nclose\nok\n", false, 1},
      {"Exit, cancelled once", spinning(), "menu 3\ncancel\nsleep 5\nmenu 3\nok\n", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessOptions options;
    options.timeLimit = 30;
    options.input = parseInputScript(c.input).actions;
    EngineHarness engine(options);
    engine.context.stepLimit = 1'000'000;  // a backstop: the limit should come long before
    // One frame at 8000 Hz: it plays for 0 ms.
    engine.dir().write("empty.wav", tools::writeWavPcm({0}, 1, 8000, 16));
    engine.load(c.story);
    EXPECT_EQ(engine.run(), 0);
    EXPECT_EQ(engine.platform().limitPassed(), c.limitPassed);
    EXPECT_EQ(engine.context.quitRequested, c.limitPassed ? 0 : 1);
    EXPECT_EQ(engine.platform().messageBoxes().size(), size_t(c.boxes));
    EXPECT_EQ(engine.platform().actionsLeft(), 0u);
    if (c.limitPassed) {
      EXPECT_EQ(engine.platform().elapsed(), 31u);
    }
  }
  // The menu was served in the loop too.
  HeadlessOptions options;
  options.timeLimit = 30;
  options.input = parseInputScript("menu 40016\n").actions;
  EngineHarness engine(options);
  engine.context.stepLimit = 1'000'000;
  engine.load(spinning());
  EXPECT_EQ(engine.run(), 0);
  EXPECT_TRUE(engine.platform().menuChecked(40016));
  EXPECT_EQ(engine.context.textSpeed, 0);
}

// Commands between waits, however many, do not move the clock of a story
// that waits: it ends at exactly the sum of its waits.
TEST(Interpreter, StoryThatWaitsKeepsItsExactTime) {
  Scenario s = Scenario().winSet(0, 0, 80, 30).wait(10);
  for (int round = 0; round < 4; ++round) {
    // With the wait, one step short of a virtual millisecond's work.
    for (uint32_t i = 0; i + 2 < kBusyStepsPerMs; ++i) s.flagSet(1, '+', 1);
    s.wait(10);
  }
  EngineHarness engine;
  engine.load(s.end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.platform().elapsed(), 50u);
  EXPECT_EQ(engine.context.flags[1], int32_t(4 * (kBusyStepsPerMs - 2)));
}

}  // namespace
}  // namespace rk
