#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "graphics/color_map.hpp"
#include "platform/headless/input_script.hpp"
#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/trace_events.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/mag_writer.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

constexpr uint32_t kOldWindow = 0xFF00FF;  // what the window showed before the command

// Distinct colours, none of them the old window colour; pixel (x, y) has
// index (x * 7 + y * 13) mod 256 (offset by `shift`).
tools::BmpPicture picture(int width, int height, int shift = 0) {
  tools::BmpPicture p{width, height, 8, {}, {}};
  for (int i = 0; i < 256; ++i) p.colors.push_back({uint8_t(i), uint8_t(i / 3), uint8_t(255 - i)});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.indices.push_back(uint8_t(x * 7 + y * 13 + shift));
  return p;
}
uint32_t colorAt(const tools::BmpPicture& p, int x, int y) {
  const tools::BmpColor c = p.colors[p.indices[size_t(y) * size_t(p.width) + size_t(x)]];
  return makeRgb(c.red, c.green, c.blue);
}

// An engine whose text window is shown (a 16 x 16 box at the top left) and
// whose window shows kOldWindow everywhere else.
struct DisplayEngine : EngineHarness {
  explicit DisplayEngine(HeadlessOptions options = {}) : EngineHarness(std::move(options)) {
    RgbView window = platform().frame();
    std::fill(window.pixels, window.pixels + kScreenWidth * kScreenHeight, kOldWindow);
  }
  // Runs the commands after showing the text window.
  int runAfterShowingTheTextWindow(Scenario commands) {
    Scenario script = Scenario().winSet(0, 0, 2, 1).cls();
    const std::vector<uint8_t>& more = commands.bytes();
    script.text(std::string(more.begin(), more.end()));
    load(script.end());
    return run();
  }
  uint32_t window(int x, int y) { return platform().frame().row(y)[x]; }
  uint32_t back(int x, int y) { return colorOfIndex(*context.backDc, context.backDc->row(y)[x]); }
};

TEST(DisplayCommands, BgShowActsByItsEffectCodeComparedUnsigned) {
  // 642 x 467: each pan ends at its own view after its own time.
  const tools::BmpPicture bg = picture(642, 467);
  struct Case {
    int32_t effect;
    bool pans;
    int viewX, viewY;
    uint32_t ms;
  };
  const Case cases[] = {
      {2, true, 0, 2, 100},  // panToBottom: one scroll step
      {4, true, 2, 0, 80},   // panToLeft: starts at the right edge, no step
      {6, true, 2, 0, 100},  // panToRight: one step
      {8, true, 0, 2, 80},   // panToTop: starts at the bottom edge, no step
      {0, false, 0, 0, 0}, {1, false, 0, 0, 0}, {3, false, 0, 0, 0}, {5, false, 0, 0, 0},
      {7, false, 0, 0, 0}, {9, false, 0, 0, 0}, {-1, false, 0, 0, 0}, {-8, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DisplayEngine engine;
    engine.dir().write("bg.bmp", tools::writeBmp(bg));
    EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().bgShow(5, 7, "bg.bmp", c.effect)), 1);
    EXPECT_FALSE(engine.textLayer().isShown) << c.effect;
    EXPECT_EQ(engine.platform().now(), c.ms) << c.effect;
    if (c.pans) {
      // Placed at (5, 7) of its own surface, then seen from the view's corner.
      EXPECT_EQ(engine.window(300, 200), colorAt(bg, 300 + c.viewX - 5, 200 + c.viewY - 7)) << c.effect;
      EXPECT_EQ(engine.back(300, 200), engine.window(300, 200)) << c.effect;
    } else if (c.effect == 0) {
      // Drawn at (5, 7) of the back buffer with its colours; not presented.
      EXPECT_EQ(engine.back(300, 200), colorAt(bg, 295, 193));
      EXPECT_EQ(engine.window(300, 200), kOldWindow);
    } else {
      EXPECT_EQ(engine.context.backDc->row(200)[300], 0) << c.effect;
      EXPECT_EQ(engine.window(300, 200), kOldWindow) << c.effect;
    }
  }
}

TEST(DisplayCommands, EventShowNamesTheFileByNumberAndMarksItSeenWhateverItDraws) {
  struct Case {
    int32_t number;
    int32_t effect;
    const char* missingFile;  // the file named in the loader's message, if any
  };
  const Case cases[] = {
      {12, 0, nullptr}, {0, 3, nullptr}, {255, 0, "hcg\\Event255.bmp"},
      {256, 0, "hcg\\Event256.bmp"}, {-1, 0, "hcg\\Event-1.bmp"}, {-2147483647 - 1, 5, nullptr},
  };
  const tools::BmpPicture event = picture(20, 10, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    DisplayEngine engine;
    engine.dir().write("hcg/Event12.bmp", tools::writeBmp(event));
    EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().eventShow(100, 50, c.number, c.effect)), 1);
    EXPECT_FALSE(engine.textLayer().isShown);
    std::vector<int32_t> seen(kFlagCount, 0);
    if (c.number >= 0 && c.number < kFlagCount) seen[size_t(c.number)] = 1;
    EXPECT_EQ(std::vector<int32_t>(std::begin(engine.context.eventSeen), std::end(engine.context.eventSeen)), seen);
    const std::vector<std::string> texts = engine.messageTexts();
    const std::string loadMessage = c.missingFile ? std::string(kMsgLoadDibNotOpen) + c.missingFile : "";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), loadMessage), c.missingFile ? 1 : 0);
  }
  DisplayEngine engine;
  engine.dir().write("hcg/Event12.bmp", tools::writeBmp(event));
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().eventShow(100, 50, 12, 0)), 1);
  EXPECT_EQ(engine.back(119, 59), colorAt(event, 19, 9));
  EXPECT_EQ(engine.window(119, 59), kOldWindow);
}

TEST(DisplayCommands, ScreenShowRevealsByModeComparedUnsigned) {
  struct Case {
    int32_t mode;
    bool presents;
    uint32_t ms;
  };
  const Case cases[] = {{0, true, 0},    {1, true, 80},    {2, true, 240},
                        {3, true, 400},  {4, false, 0},    {-1, false, 0}};
  for (const Case& c : cases) {
    DisplayEngine engine;
    const Scenario commands = Scenario().boxFill(0, 0, 640, 465, 255, 0, 0).screenShow(c.mode);
    EXPECT_EQ(engine.runAfterShowingTheTextWindow(commands), 1);
    EXPECT_FALSE(engine.textLayer().isShown) << c.mode;
    EXPECT_EQ(engine.platform().now(), c.ms) << c.mode;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 464}, std::pair{320, 240}})
      EXPECT_EQ(engine.window(x, y), c.presents ? 0xFF0000u : kOldWindow)
          << c.mode << " at " << x << "," << y;
  }
}

TEST(DisplayCommands, BoxFillUsesTheLowByteOfEachComponentAndPresentsNothing) {
  DisplayEngine engine;
  // White, then red 256 (red 0: black) over part of it; green 0x1FF is 255.
  const Scenario commands = Scenario()
                                .boxFill(10, 20, 4, 3, 255, 255, 255)
                                .boxFill(11, 21, 2, 1, 256, 0, 0)
                                .boxFill(30, 40, 1, 1, -256, 0x1FF, 0);
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(commands), 1);
  EXPECT_FALSE(engine.textLayer().isShown);
  EXPECT_EQ(engine.back(10, 20), 0xFFFFFFu);
  EXPECT_EQ(engine.back(13, 22), 0xFFFFFFu);
  EXPECT_EQ(engine.back(14, 22), 0u);
  EXPECT_EQ(engine.back(13, 23), 0u);
  EXPECT_EQ(engine.back(11, 21), 0u);
  EXPECT_EQ(engine.back(12, 21), 0u);
  EXPECT_EQ(engine.back(10, 21), 0xFFFFFFu);
  EXPECT_EQ(engine.back(30, 40), 0x00FF00u);
  EXPECT_EQ(engine.window(10, 20), kOldWindow);
  EXPECT_EQ(engine.window(30, 40), kOldWindow);
}

TEST(DisplayCommands, MagShowAndNukiShowDrawIntoTheBackBufferAndGoOnAfterAFailure) {
  DisplayEngine engine;
  tools::MagPicture mag{8, 2, true, {}, {}};
  for (int i = 0; i < 256; ++i) mag.colors.push_back({uint8_t(255 - i), uint8_t(i), 7});
  for (int i = 0; i < 16; ++i) mag.indices.push_back(uint8_t(100 + i));
  engine.dir().write("pic.mag", tools::writeMag(mag));
  tools::BmpPicture cut{2, 1, 8, {{1, 2, 3}}, {4, 9}};  // a hole, then index 9
  engine.dir().write("cut.bmp", tools::writeBmp(cut));
  const Scenario commands = Scenario()
                                .command(3).integer(200).integer(100).name("pic.mag")
                                .command(3).integer(0).integer(0).name("nothing.mag")
                                .command(6).integer(201).integer(100).name("cut.bmp")
                                .command(6).integer(0).integer(0).name("nothing.bmp")
                                .flagSet(3, '=', 1);
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(commands), 1);
  EXPECT_FALSE(engine.textLayer().isShown);
  EXPECT_EQ(engine.context.flags[3], 1);
  const BackBuffer& back = *engine.context.backDc;
  EXPECT_EQ(back.row(100)[200], 100);
  EXPECT_EQ(back.row(100)[201], 101);  // under the overlay's hole
  EXPECT_EQ(back.row(100)[202], 9);
  EXPECT_EQ(back.row(101)[207], 115);
  EXPECT_EQ(engine.back(200, 100), makeRgb(155, 100, 7));
  EXPECT_EQ(engine.window(200, 100), kOldWindow);
  const std::vector<MessageBoxRecord>& boxes = engine.platform().messageBoxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, kMsgMagNotOpen);
  EXPECT_EQ(boxes[0].caption, "nothing.mag");
  EXPECT_EQ(boxes[1].text, std::string(kMsgNukiNotOpen) + "nothing.bmp");
}

TEST(DisplayCommands, StaffRollShowsTheStaffPictureWaitsForAClickAndRestartsTheStory) {
  DisplayEngine engine;
  const tools::BmpPicture staff = picture(640, 465, 3);
  engine.dir().write("back/Staff.bmp", tools::writeBmp(staff));
  engine.dir().write("seen0.snr", Scenario().flagSet(1, '=', 7).end().str());
  engine.context.flags[2] = 5;
  engine.context.eventSeen[9] = 1;

  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().staffRoll().flagSet(3, '=', 1)), 1);
  EXPECT_EQ(engine.clickWaits(), 1);
  EXPECT_EQ(engine.context.flags[1], 7);  // seen0.snr ran from its first byte
  EXPECT_EQ(engine.context.flags[3], 0);  // the rest of the old file did not
  EXPECT_EQ(engine.context.flags[2], 5);
  EXPECT_EQ(engine.context.eventSeen[9], 1);
  for (int slot = 0; slot < 7; ++slot) {
    EXPECT_EQ(engine.platform().menuEnabled(kCmdSaveSlot[slot]), slot >= 3) << slot;
    EXPECT_TRUE(engine.platform().menuEnabled(kCmdLoadSlot[slot])) << slot;
  }
  // Greyed through the menu, not just marked in a table.
  std::vector<uint32_t> greyed;
  for (const nlohmann::json& change : test::traceEvents(engine.traceText(), "menu"))
    if (!change["enabled"].get<bool>()) greyed.push_back(change["id"].get<uint32_t>());
  EXPECT_EQ(greyed, (std::vector<uint32_t>{kCmdSaveSlot[0], kCmdSaveSlot[1], kCmdSaveSlot[2]}));
  EXPECT_EQ(engine.window(5, 5), colorAt(staff, 5, 5));
  EXPECT_EQ(engine.window(639, 464), colorAt(staff, 639, 464));
}

// A load chosen in the staff roll's click wait is the story that goes on,
// with its own scenario and flags, not the first file.
TEST(DisplayCommands, StaffRollGivesWayToALoadChosenInItsClickWait) {
  test::TempDir store;
  HeadlessOptions options;
  options.storeDir = store.path();
  options.input = parseInputScript("sleep 150\nmenu 40015\nok\n").actions;  // LOAD FILE_4
  DisplayEngine engine(options);
  engine.dir().write("back/Staff.bmp", tools::writeBmp(picture(640, 465, 3)));
  engine.dir().write("seen0.snr", Scenario().flagSet(1, '=', 7).end().str());
  const std::vector<uint8_t> saved = Scenario().flagSet(2, '+', 1).end().bytes();
  engine.dir().write("seen2.snr", saved);
  // The game saved in slot 4: in seen2.snr, with flag 2 at 40.
  engine.context.flags[2] = 40;
  storeNameField(engine.context.scenarioName, "seen2.snr");
  onCommand(engine.context, kCmdSaveSlot[3]);
  engine.context.flags[2] = 0;
  storeNameField(engine.context.scenarioName, "seen3.snr");

  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().staffRoll().flagSet(3, '=', 1)), 1);
  EXPECT_EQ(engine.platform().actionsLeft(), 0u);
  EXPECT_EQ(engine.state.scriptBuffer, saved);
  EXPECT_EQ(readNameField(engine.context.scenarioName), "seen2.snr");
  EXPECT_EQ(engine.context.flags[2], 41);  // the loaded flags, and the loaded file ran
  EXPECT_EQ(engine.context.flags[1], 0);   // the first file did not
  EXPECT_EQ(engine.context.flags[3], 0);
}

// A load whose scenario file is gone is refused before anything of it is
// applied: the staff roll goes on to the first file as if no load was chosen.
TEST(DisplayCommands, StaffRollGoesOnWhenTheLoadedScenarioCannotBeOpened) {
  test::TempDir store;
  HeadlessOptions options;
  options.storeDir = store.path();
  options.input = parseInputScript("sleep 150\nmenu 40015\nok\n").actions;
  DisplayEngine engine(options);
  engine.dir().write("back/Staff.bmp", tools::writeBmp(picture(640, 465, 3)));
  engine.dir().write("seen0.snr", Scenario().flagSet(1, '=', 7).end().str());
  storeNameField(engine.context.scenarioName, "gone.snr");
  engine.context.flags[2] = 5;
  onCommand(engine.context, kCmdSaveSlot[3]);
  engine.context.flags[2] = 6;
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().staffRoll()), 1);
  EXPECT_EQ(engine.context.flags[1], 7);  // the first file ran
  EXPECT_EQ(engine.context.flags[2], 6);  // and nothing of the slot was read
  const std::vector<std::string> texts = engine.messageTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kMsgLoadScenarioMissing) + "\ngone.snr"), 1);
}

TEST(DisplayCommands, StaffRollStopsWhenTheFirstScenarioCannotBeOpened) {
  DisplayEngine engine;
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().staffRoll()), 0);
  EXPECT_EQ(engine.clickWaits(), 1);
  // No staff picture: its message, and the window went black.
  const std::vector<std::string> texts = engine.messageTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kMsgLoadDibNotOpen) + "back\\Staff.bmp"), 1);
  EXPECT_EQ(engine.window(320, 240), 0u);
}

// Quit during the reveal stops the command; during the click wait it does
// not: the restart happens and the interpreter stops before the next command.
TEST(DisplayCommands, StaffRollQuitDuringTheRevealOrTheClickWait) {
  struct Case {
    const char* input;
    int clickWaits;
    bool restarted;
  };
  const Case cases[] = {{"sleep 30\nclose\nok\n", 0, false}, {"sleep 200\nclose\nok\n", 1, true}};
  const std::vector<uint8_t> first = Scenario().flagSet(1, '=', 7).end().bytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    HeadlessOptions options;
    options.input = parseInputScript(c.input).actions;
    DisplayEngine engine(options);
    engine.dir().write("back/Staff.bmp", tools::writeBmp(picture(640, 465, 3)));
    engine.dir().write("seen0.snr", first);
    EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().staffRoll().flagSet(3, '=', 1)), 0);
    EXPECT_EQ(engine.clickWaits(), c.clickWaits);
    EXPECT_EQ(engine.state.scriptBuffer == first, c.restarted);
    EXPECT_EQ(engine.context.flags[1], 0);
    EXPECT_EQ(engine.context.flags[3], 0);
    EXPECT_EQ(engine.context.quitRequested, 1);
  }
}

TEST(DisplayCommands, ConfirmedExitDuringATransitionStopsTheEngine) {
  HeadlessOptions options;
  options.input = parseInputScript("sleep 30\nclose\nok\n").actions;
  DisplayEngine engine(options);
  engine.dir().write("bg.bmp", tools::writeBmp(picture(640, 600)));
  const Scenario commands = Scenario().screenShow(3).bgShow(0, 0, "bg.bmp", 2).flagSet(3, '=', 1);
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(commands), 0);
  EXPECT_FALSE(engine.context.displayAlive());
  EXPECT_EQ(engine.context.flags[3], 0);
  EXPECT_LT(engine.platform().now(), 400u);
}

// WinLoad reads x, y and the name at their places; a shown window is not
// hidden (the old frame stays on screen) and the new frame appears only when
// the window is next shown.
TEST(TextWindowCommands, WinLoadChangesTheFrameOnlyAtTheNextShow) {
  DisplayEngine engine;
  engine.dir().write("f2.bmp", tools::writeBmp(picture(24, 20, 1)));
  EXPECT_EQ(engine.runAfterShowingTheTextWindow(Scenario().winLoad(100, 50, "f2.bmp")), 1);
  Layer& layer = engine.textLayer();
  EXPECT_EQ(layer.x, 100);
  EXPECT_EQ(layer.y, 50);
  EXPECT_EQ(layer.width, 24);
  EXPECT_EQ(layer.height, 20);
  EXPECT_TRUE(layer.isShown);
  EXPECT_NE(engine.window(0, 0), kOldWindow);  // the old frame, not what lay under it
  EXPECT_EQ(engine.window(100, 50), kOldWindow);
  layer.Hide(engine.context);
  layer.Show(engine.context);
  for (auto [x, y] : {std::pair{100, 50}, std::pair{123, 69}}) {
    EXPECT_NE(engine.window(x, y), kOldWindow);
    EXPECT_EQ(engine.window(x, y), engine.back(x, y));
  }
  EXPECT_EQ(engine.window(124, 50), kOldWindow);
}

// Cls shows a hidden window, fills exactly columns x 8 by rows x 16 at the
// origin in black and puts the pen back at the origin.
TEST(TextWindowCommands, ClsShowsAHiddenWindowFillsTheTextAreaAndResetsThePen) {
  DisplayEngine engine;
  engine.dir().write("big.bmp", tools::writeBmp(picture(100, 100, 1)));  // no black in it
  engine.load(Scenario().winLoad(0, 0, "big.bmp").winSet(16, 32, 3, 2).text("ab").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.state.textCursorX, 32);
  engine.textLayer().Hide(engine.context);

  engine.load(Scenario().cls().end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_TRUE(engine.textLayer().isShown);
  EXPECT_EQ(engine.state.textCursorX, 16);
  EXPECT_EQ(engine.state.textCursorY, 32);
  for (auto [x, y] : {std::pair{16, 32}, std::pair{39, 32}, std::pair{16, 63}, std::pair{39, 63}})
    EXPECT_EQ(engine.window(x, y), 0u) << x << "," << y;
  for (auto [x, y] : {std::pair{15, 32}, std::pair{40, 32}, std::pair{16, 31}, std::pair{16, 64}})
    EXPECT_NE(engine.window(x, y), 0u) << x << "," << y;
}

}  // namespace
}  // namespace rk
