/*
 * Tests the engine's waits: the timed wait, the per-character delay and the click wait at a page's
 * end, together with the text-speed and exit menu commands. The harness runs on a headless
 * platform. Its millisecond clock starts at options.startTick and advances only while the engine
 * waits, so elapsed time can be checked exactly. User input comes from a list of actions parsed
 * from a short script of sleep, click, rclick, close, menu, ok and cancel lines. run returns 1
 * when the script reaches its end and 0 when exit was confirmed.
 */
#include <gtest/gtest.h>

#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "tests/support/engine_harness.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

TEST(TimedWait, LastsItsDurationInTenMillisecondSteps) {
  // A duration with the top bit set (negative in the file) ends after its one pass.
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 10},           {1, 10},           {1000, 1000},
                                                 {1005, 1010},      {0x80000000u, 10}, {0xFFFFFFFFu, 10}};
  for (const auto& [duration, expected] : cases) {
    EngineHarness engine;
    engine.load(Scenario().wait(duration).end());
    const uint32_t start = engine.platform().now();
    EXPECT_EQ(engine.run(), 1);
    // The duration is streamed into the failure text so a failing case can be identified.
    EXPECT_EQ(engine.platform().now() - start, expected) << duration;
  }
}

// The clock starts 16 ms before the 32-bit counter wraps, so the end tick is 0xFFFFFFF0 + 100,
// which wraps to 84. The wait must still last exactly 100 ms, neither ending at once nor hanging.
TEST(TimedWait, EndsAcrossTheWrapOfTheMillisecondCounter) {
  HeadlessOptions options;
  options.startTick = 0xFFFFFFF0u;
  EngineHarness engine(options);
  engine.load(Scenario().wait(100).end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.platform().now(), 0xFFFFFFF0u + 100u);
}

// The close action comes 200 ms in and ok confirms it, so run returns 0 long before the 100000 ms
// wait would end.
TEST(TimedWait, ConfirmedExitStopsIt) {
  HeadlessOptions options;
  options.input = parseInputScript("sleep 200\nclose\nok\n").actions;
  EngineHarness engine(options);
  engine.load(Scenario().wait(100000).end());
  EXPECT_EQ(engine.run(), 0);
  EXPECT_LT(engine.platform().now(), 1000u);
}

// Starting 2 ms before the wrap, drawing the two characters takes 40 ms in all, and the delay must
// span the wrap correctly.
TEST(CharacterDelay, EndsAcrossTheWrapOfTheMillisecondCounter) {
  HeadlessOptions options;
  options.startTick = 0xFFFFFFFEu;
  EngineHarness engine(options);
  engine.load(Scenario().winSet(0, 0, 80, 30).text("ab").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.platform().now(), 0xFFFFFFFEu + 40u);
}

// The backend learns where the page's text ends (for a page-end marker) and
// how long it is, also when the wait comes because the page filled up.
TEST(ClickWait, TellsTheBackendWhereThePageEnds) {
  struct Case {
    const char* name;
    Scenario scenario;
    bool hasText;
    int endX, endY, characters;
  };
  // Explicit wait: from x 8 there are two 16-pixel two-byte characters and two 8-pixel letters, so
  // the page ends at 8 + 32 + 16 = 56 on row 32 after 4 characters. Second line: the newline is
  // not counted, and "bc" ends at x 16 on row 16. Page filled: a window 4 wide fits two wide
  // characters, so the wait comes at x 32 after 2 of the 3. Empty page: no text, and the end
  // position is not checked.
  const Case cases[] = {
      {"explicit wait", Scenario().winSet(8, 32, 80, 30).text("\x82\xa0\x82\xa2" "ab").waitClick().end(),
       true, 8 + 16 * 2 + 8 * 2, 32, 4},
      {"second line", Scenario().winSet(0, 0, 80, 30).text("a\nbc").waitClick().end(), true, 16, 16, 3},
      {"page filled", Scenario().winSet(0, 0, 4, 1).text("\x82\xa0\x82\xa2\x82\xa4").end(), true, 32, 0, 2},
      {"empty page", Scenario().winSet(0, 0, 80, 30).waitClick().end(), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness engine;
    engine.load(c.scenario);
    engine.run();
    const ClickWaitPage& page = engine.platform().lastClickWaitPage();
    EXPECT_EQ(page.hasText, c.hasText);
    if (c.hasText) {
      EXPECT_EQ(page.endX, c.endX);
      EXPECT_EQ(page.endY, c.endY);
    }
    EXPECT_EQ(page.characters, c.characters);
  }
}

TEST(ClickWait, RightButtonHidesAndShowsTheTextWindowKeepingItsText) {
  // The first rclick hides the window, the second shows it again, and the click ends the wait.
  const char* const twoToggles = "rclick\nsleep 100\nrclick\nsleep 100\nclick\n";
  // Each toggle of an empty text window reports, as does the restore at the end.
  {
    HeadlessOptions options;
    options.input = parseInputScript(twoToggles).actions;
    EngineHarness engine(options, /*withFrame=*/false);
    engine.load(Scenario().waitClick().end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.messageTexts(), std::vector<std::string>(3, kMsgWindowFileMissing));
  }
  // Hidden and shown again, the text area shows what it showed before.
  std::vector<uint32_t> frames[2];
  // Run 0 is a plain click and serves as the baseline. Run 1 hides and shows the window, and its
  // final frame must match the baseline pixel for pixel.
  for (int toggled = 0; toggled < 2; ++toggled) {
    HeadlessOptions options;
    options.input = parseInputScript(toggled ? twoToggles : "click\n").actions;
    EngineHarness engine(options);
    engine.load(Scenario().winSet(0, 0, 4, 1).text("ab").waitClick().end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_TRUE(engine.textLayer().isShown);
    EXPECT_TRUE(engine.platform().messageBoxes().empty());
    const auto pixels = engine.platform().framePixels();
    frames[toggled].assign(pixels.begin(), pixels.end());
  }
  EXPECT_TRUE(frames[0] == frames[1]);
}

// Hidden by the right button during a page's wait, the window comes back before the page is
// cleared: the next page starts on a clean window as if it had never been hidden.
TEST(ClickWait, WindowHiddenDuringAPageWaitIsShownAgainBeforeTheClear) {
  // Run 0 is the baseline; run 1 hides the window during the wait that the page fill causes.
  std::vector<uint32_t> frames[2];
  for (int hidden = 0; hidden < 2; ++hidden) {
    HeadlessOptions options;
    options.input = parseInputScript(hidden ? "rclick\nsleep 100\nclick\n" : "click\n").actions;
    EngineHarness engine(options);
    // A window 2 wide by 1 line holds only "ab", so exactly one click wait comes before "c" starts
    // a new page.
    engine.load(Scenario().winSet(0, 0, 2, 1).text("abc").end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.clickWaits(), 1);
    EXPECT_TRUE(engine.textLayer().isShown);
    const auto pixels = engine.platform().framePixels();
    frames[hidden].assign(pixels.begin(), pixels.end());
  }
  EXPECT_TRUE(frames[0] == frames[1]);
}

// After an explicit wait, in contrast to the page wait above, a window hidden with the right
// button is not shown again.
TEST(ClickWait, HiddenTextWindowStaysHiddenAfterTheWait) {
  HeadlessOptions options;
  options.input = parseInputScript("rclick\nsleep 100\nclick\n").actions;
  EngineHarness engine(options);
  engine.load(Scenario().waitClick().end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_FALSE(engine.textLayer().isShown);
}

// The cursor is the arrow both before and after the run, and clickWaitActive is back to 0
// afterwards.
TEST(ClickWait, CursorIsTheWaitCursorOnlyWhileWaiting) {
  EngineHarness engine;
  engine.load(Scenario().waitClick().end());
  EXPECT_EQ(engine.platform().cursor(), Cursor::Arrow);
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.clickWaits(), 1);
  EXPECT_EQ(engine.platform().cursor(), Cursor::Arrow);
  EXPECT_EQ(engine.context.clickWaitActive, 0);
}

TEST(ClickWait, ConfirmedExitEndsTheWaitAndTheEngine) {
  HeadlessOptions options;
  // The menu action followed by ok confirms exit during the wait. run returns 0, quitRequested is
  // set, and the text after the wait is never reached.
  options.input = parseInputScript("menu 3\nok\n").actions;
  EngineHarness engine(options);
  engine.load(Scenario().waitClick().text("never").end());
  EXPECT_EQ(engine.run(), 0);
  EXPECT_EQ(engine.context.quitRequested, 1);
}

// A harness without a frame raises the missing-window message once per wait, not once per redraw.
TEST(ClickWait, EmptyTextWindowReportsOnceAtTheEndOfTheWait) {
  EngineHarness engine({}, /*withFrame=*/false);
  engine.load(Scenario().waitClick().end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{kMsgWindowFileMissing});
}

TEST(Menu, TextSpeedItemsKeepExactlyOneChecked) {
  EngineHarness engine;
  const std::pair<uint32_t, int32_t> picks[] = {
      {kCmdTextFast, 0}, {kCmdTextSlow, 20}, {kCmdTextMedium, 5}, {kCmdTextMedium, 5}};
  for (const auto& [id, speed] : picks) {
    onCommand(engine.context, id);
    EXPECT_EQ(engine.context.textSpeed, speed);
    EXPECT_EQ(engine.platform().menuChecked(kCmdTextFast), speed == 0);
    EXPECT_EQ(engine.platform().menuChecked(kCmdTextMedium), speed == 5);
    EXPECT_EQ(engine.platform().menuChecked(kCmdTextSlow), speed == 20);
  }
}

// Cancelling leaves the display alive and quitRequested at 0. The single box has the title as its
// caption and the title plus the suffix as its text.
TEST(Menu, ExitAsksWithTheTitleAndCancelChangesNothing) {
  HeadlessOptions options;
  options.input = parseInputScript("cancel\n").actions;
  EngineHarness engine(options);
  confirmQuit(engine.context);
  ASSERT_EQ(engine.platform().messageBoxes().size(), 1u);
  const auto& box = engine.platform().messageBoxes()[0];
  EXPECT_EQ(box.text, std::string("Rinkaden") + kMsgQuitPromptSuffix);
  EXPECT_EQ(box.caption, "Rinkaden");
  EXPECT_EQ(box.type, 0x21u);
  EXPECT_TRUE(engine.context.displayAlive());
  EXPECT_EQ(engine.context.quitRequested, 0);
}

}  // namespace
}  // namespace rk
