/*
 * Tests HeadlessPlatform's simulated run. The millisecond clock moves only through pumps and
 * sleeps. Queued messages go to the main window's or the dialog's procedure. Scripted input
 * actions are given only at points where they fit, with a default where nothing fits or the script
 * has nothing left. The Engine fixture plays the engine's part: it creates the window, pumps, and
 * builds busy waits, click waits and choice dialogs on the platform. It records each dispatched
 * message with the tick and pump number at dispatch, so tests check both timing and order. Time
 * limits, restart, menu state and the JSON trace are covered too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_platform.hpp"
#include "resources/menu_ids.hpp"
#include "tests/support/headless_tool.hpp"

namespace rk {
namespace {

// The engine's side of the seam, as small as the tests need: a window
// procedure that records what reaches it, and the engine's kinds of wait.
struct Engine {
  struct Seen {
    MessageType type;
    uint32_t param;
    uint32_t time;
    int pump;  // which pump dispatched it
  };

  // The window procedure is registered with this Engine as its user pointer, which windowProc and
  // dialogProc cast back.
  explicit Engine(HeadlessOptions options = {}) : platform(std::move(options)) {
    platform.createMainWindow("RIN BY Vask", "Rinkaden", &Engine::windowProc, this);
    platform.windowChanged();  // the engine has drawn: scripted input may begin
  }

  static intptr_t windowProc(void* user, const Message& message) {
    auto& engine = *static_cast<Engine*>(user);
    // The menu's opening before each `menu` command only lets item texts be set.
    if (message.type == MessageType::Create || message.type == MessageType::MenuOpening) return 0;
    // The time is read at dispatch, so the recorded times show when the platform let each input
    // arrive.
    engine.seen.push_back({message.type, message.param, engine.platform.tickCount(), engine.pumps});
    // The button flags track presses and releases so clickWait can poll for a full click.
    if (message.type == MessageType::LeftButtonDown) engine.left = true;
    if (message.type == MessageType::LeftButtonUp) engine.left = false;
    if (message.type == MessageType::RightButtonDown) engine.right = true;
    if (message.type == MessageType::RightButtonUp) engine.right = false;
    // Close asks with an OK/Cancel box. Only OK posts quit, which makes the pump that takes it
    // return false.
    if (message.type == MessageType::Close)
      if (engine.platform.messageBox("quit?", "Rinkaden", kMbOkCancel | kMbIconQuestion) == kIdOk)
        engine.platform.postQuitMessage();
    return 0;
  }

  // pumpMessages: 0 once the quit message is taken.
  bool pump() {
    // The counter rises once per call, before draining, so every message dispatched in one call
    // shares a pump number. The tests compare these numbers.
    ++pumps;
    Message message;
    while (platform.peekMessage()) {
      // getMessage returns false when it takes the quit message, which ends the wait that is
      // pumping.
      if (!platform.getMessage(message)) return false;
      platform.dispatchMessage(message);
    }
    return true;
  }

  // The character delay: busy until the time has passed.
  bool busyWait(uint32_t ms) {
    const uint32_t start = platform.tickCount();
    // The unsigned subtraction survives the clock wrapping: a start of 0xFFFFFFF0 and a tick of
    // 0x18 give 0x28, which is 40.
    while (platform.tickCount() - start < ms)
      if (!pump()) return false;
    return true;
  }

  // The click wait: wait cursor, 10 ms polls for the press and the release.
  bool clickWait() {
    // Beginning the wait is what lets a scripted or default click be given. The trace logs a
    // "clickwait" event here.
    platform.clickWaitBegan(ClickWaitPage{});
    while (!left) {
      // The comma expression ends the wait before returning false, so the platform's wait state is
      // closed even on quit.
      if (!pump()) return platform.clickWaitEnded(), false;
      platform.sleep(10);
    }
    while (left) {
      if (!pump()) return platform.clickWaitEnded(), false;
      platform.sleep(10);
    }
    platform.clickWaitEnded();
    return true;
  }

  // The choice: a button dialog and a busy wait for the answer. 0 on quit.
  uint32_t choice(const std::vector<std::string>& options) {
    // 0 means no answer yet. Button identifiers start at 100, so no button can answer 0.
    answer = 0;
    choiceOptions = options;
    platform.createButtonDialog("choice", 90, 100, &Engine::dialogProc, this);
    while (answer == 0)
      if (!pump()) return 0;
    return answer;
  }

  static intptr_t dialogProc(void* user, const Message& message) {
    auto& engine = *static_cast<Engine*>(user);
    if (message.type == MessageType::DialogInit) {
      const auto& options = engine.choiceOptions;
      for (size_t i = 0; i < options.size(); ++i)
        engine.platform.addDialogButton(DialogButton{options[i], uint32_t(100 + i), 0, int(26 * i), 85, 26});
    }
    if (message.type == MessageType::DialogCommand) {
      engine.answer = message.param;
      // Closing the dialog from inside its procedure ends the choice. HeadlessChoice checks that
      // no dialog remains open.
      engine.platform.destroyButtonDialog();
    }
    return 0;
  }

  std::vector<MessageType> types() const {
    std::vector<MessageType> out;
    for (const Seen& s : seen) out.push_back(s.type);
    return out;
  }
  const Seen* find(MessageType type, size_t nth = 0) const {
    // nth counts down on each match. With nth = 1 the first match is skipped and the second
    // returned.
    for (const Seen& s : seen)
      if (s.type == type && nth-- == 0) return &s;
    return nullptr;
  }

  HeadlessPlatform platform;
  std::vector<Seen> seen;
  int pumps = 0;
  bool left = false, right = false;
  uint32_t answer = 0;
  std::vector<std::string> choiceOptions;
};

HeadlessOptions withInput(const std::string& text) {
  HeadlessOptions options;
  InputScript script = parseInputScript(text);
  // EXPECT rather than ASSERT: on a parse error the test fails, and the engine runs with the empty
  // action list that a rejected script holds.
  EXPECT_TRUE(script.ok()) << script.error;
  options.input = script.actions;
  return options;
}

using MT = MessageType;

// ---- clock and pumps --------------------------------------------------------

TEST(HeadlessClock, OnlyWaitsMoveIt) {
  Engine engine;
  EXPECT_EQ(engine.platform.tickCount(), 0u);
  engine.pump();
  EXPECT_EQ(engine.platform.tickCount(), 0u) << "the first pump of the run follows none";
  engine.pump();
  engine.pump();
  // The first pump adds nothing and the next two add 1 ms each, giving 2.
  EXPECT_EQ(engine.platform.tickCount(), 2u) << "a pump right after a pump: 1 ms";
  engine.platform.sleep(10);
  engine.pump();
  EXPECT_EQ(engine.platform.tickCount(), 12u) << "a pump after a sleep adds nothing";
  engine.platform.sleep(0);
  engine.pump();
  // A zero sleep still counts as a wait, so the pump after it adds nothing.
  EXPECT_EQ(engine.platform.tickCount(), 12u);
}

TEST(HeadlessClock, DispatchingKeepsOnePumpOneMillisecond) {
  Engine engine;
  engine.pump();
  for (int i = 0; i < 5; ++i) engine.platform.postMessage(Message{MT::Paint, 0, MessageTarget::MainWindow});
  engine.pump();
  EXPECT_EQ(engine.seen.size(), 5u);
  // Five messages in one pump still cost one millisecond in total, not one each.
  EXPECT_EQ(engine.platform.tickCount(), 1u);
}

TEST(HeadlessClock, BusyAndSleepingWaitsLastExactlyTheirTime) {
  Engine engine;
  engine.busyWait(20);
  EXPECT_EQ(engine.platform.tickCount(), 20u);
  engine.platform.sleep(5);
  for (int i = 0; i < 3; ++i) {
    engine.pump();
    engine.platform.sleep(10);
  }
  // The busy wait reaches 20, the sleep 25. Each of the three pumps follows a sleep and adds
  // nothing, and the three 10 ms sleeps bring the clock to 55.
  EXPECT_EQ(engine.platform.tickCount(), 55u);
}

TEST(HeadlessClock, WrapsAroundAndTimedWaitsStillEnd) {
  HeadlessOptions options;
  options.startTick = 0xFFFFFFF0u;
  Engine engine(std::move(options));
  EXPECT_EQ(engine.platform.tickCount(), 0xFFFFFFF0u);
  ASSERT_TRUE(engine.busyWait(40));
  // 0xFFFFFFF0 plus 40 wraps to 0x18, while elapsed counts the 40 ms of run time.
  EXPECT_EQ(engine.platform.tickCount(), 0x18u);
  EXPECT_EQ(engine.platform.elapsed(), 40u);
  // A click's timing is counted in run time, not in wrapped ticks.
  ASSERT_TRUE(engine.clickWait());
  EXPECT_EQ(engine.find(MT::LeftButtonUp)->time - engine.find(MT::LeftButtonDown)->time, 50u);
}

TEST(HeadlessClock, PassingTheLimitQuitsEveryWaitFromThenOn) {
  HeadlessOptions options;
  options.timeLimit = 100;
  Engine engine(std::move(options));
  EXPECT_FALSE(engine.busyWait(1000));
  EXPECT_TRUE(engine.platform.limitPassed());
  // 101 is the first millisecond past the 100 ms limit, where the busy wait is made to stop.
  EXPECT_EQ(engine.platform.elapsed(), 101u);
  // A wait that ignored the quit message must not let the run go on for ever.
  EXPECT_FALSE(engine.clickWait());
  EXPECT_FALSE(engine.pump());
}

TEST(HeadlessClock, AWaitEndingExactlyAtTheLimitIsWithinIt) {
  HeadlessOptions options;
  options.timeLimit = 100;
  Engine engine(std::move(options));
  // Ending at exactly 100 ms is within the limit, so the busy wait completes.
  EXPECT_TRUE(engine.busyWait(100));
  EXPECT_FALSE(engine.platform.limitPassed());
}

// A restarted platform is a new one with the new options; only the frame's memory is reused.
TEST(HeadlessRestart, StartsOverAsNewKeepingOnlyTheFramesMemory) {
  HeadlessOptions options;
  options.timeLimit = 100;
  options.input = parseInputScript("close\nok\n").actions;
  Engine engine(std::move(options));
  engine.platform.clickWaitBegan(ClickWaitPage{});
  engine.platform.checkMenuItem(kCmdTextFast, true);
  engine.platform.frame().row(5)[7] = 0xFFFFFF;
  // The scripted close opens the quit box, `ok` answers it, and quit ends the busy wait early.
  // This leaves a recorded box, a checked menu item, a drawn pixel and an open click wait to be
  // cleared.
  EXPECT_FALSE(engine.busyWait(1000));
  ASSERT_FALSE(engine.platform.messageBoxes().empty());
  const uint32_t* pixels = engine.platform.windowPixels();

  HeadlessOptions next;
  next.startTick = 500;
  next.input = parseInputScript("click\n").actions;
  engine.platform.restart(std::move(next));
  const HeadlessPlatform& platform = engine.platform;
  EXPECT_EQ(platform.now(), 500u);
  EXPECT_FALSE(platform.limitPassed());
  EXPECT_FALSE(platform.windowCreated());
  EXPECT_TRUE(platform.messageBoxes().empty());
  EXPECT_EQ(platform.queuedMessages(), 0u);
  EXPECT_EQ(platform.actionsLeft(), 1u);
  EXPECT_EQ(platform.cursor(), Cursor::Arrow);
  // Menu states return to their starting values: text slow checked, text fast not.
  EXPECT_TRUE(platform.menuChecked(kCmdTextSlow));
  EXPECT_FALSE(platform.menuChecked(kCmdTextFast));
  // The same pixel buffer is kept but cleared to black.
  EXPECT_EQ(engine.platform.windowPixels(), pixels);
  for (uint32_t pixel : platform.framePixels()) ASSERT_EQ(pixel, 0u);
}

// ---- queue -------------------------------------------------------------------

TEST(HeadlessQueue, FifoToTheirTargetsAndQuitIsTakenNotDispatched) {
  Engine engine;
  engine.platform.postMessage(Message{MT::Command, 40016, MessageTarget::MainWindow});
  // No dialog exists, so the platform drops this message instead of dispatching it.
  engine.platform.postMessage(Message{MT::DialogCommand, 100, MessageTarget::Dialog});  // no dialog: dropped
  engine.platform.postMessage(Message{MT::MusicNotify, 7, MessageTarget::MainWindow});
  // Quit sits after two deliverable messages. The pump dispatches those, then returns false on
  // quit and leaves Paint for the next pump.
  engine.platform.postQuitMessage();
  engine.platform.postMessage(Message{MT::Paint, 0, MessageTarget::MainWindow});
  EXPECT_FALSE(engine.pump());
  ASSERT_EQ(engine.types(), (std::vector<MT>{MT::Command, MT::MusicNotify}));
  EXPECT_EQ(engine.seen[0].param, 40016u);
  EXPECT_TRUE(engine.pump());
  EXPECT_EQ(engine.seen.back().type, MT::Paint);
}

TEST(HeadlessQueue, MessageBoxLeavesQueuedMessagesForTheNextPump) {
  Engine engine;
  engine.platform.postMessage(Message{MT::Paint, 0, MessageTarget::MainWindow});
  EXPECT_EQ(engine.platform.messageBox("x", "Rinkaden", kMbIconStop), kIdOk);
  // A message box neither moves the clock nor dispatches queued messages.
  EXPECT_EQ(engine.platform.tickCount(), 0u);
  EXPECT_TRUE(engine.seen.empty());
  engine.pump();
  EXPECT_EQ(engine.types(), std::vector<MT>{MT::Paint});
}

// ---- click waits ----------------------------------------------------------------

TEST(HeadlessClickWait, DefaultIsAClickFiftyMillisecondsIn) {
  Engine engine;
  engine.platform.sleep(5);
  ASSERT_TRUE(engine.clickWait());
  EXPECT_EQ(engine.types(), (std::vector<MT>{MT::LeftButtonDown, MT::LeftButtonUp}));
  // With no script, the press comes 50 ms into the wait (5 + 50) and the release 50 ms later.
  EXPECT_EQ(engine.find(MT::LeftButtonDown)->time, 55u);
  EXPECT_EQ(engine.find(MT::LeftButtonUp)->time, 105u);
  EXPECT_EQ(engine.platform.cursor(), Cursor::Arrow);
}

TEST(HeadlessClickWait, ClickPressesAtOnceAndReleasesFiftyLater) {
  Engine engine(withInput("click\n"));
  engine.busyWait(3);
  ASSERT_TRUE(engine.clickWait());
  // busyWait(3) leaves the clock at 3. The click wait's first pump follows a pump and adds 1 ms,
  // and a scripted click presses at once: down at 4, up at 54.
  EXPECT_EQ(engine.find(MT::LeftButtonDown)->time, 4u);
  EXPECT_EQ(engine.find(MT::LeftButtonUp)->time, 54u);
  EXPECT_EQ(engine.platform.actionsLeft(), 0u);
}

TEST(HeadlessClickWait, EachPressReachesTheEngineInAPumpOfItsOwn) {
  // Two right clicks must hide and show the text window: a press arriving in
  // the same pump as the previous release would never be seen as a new press.
  Engine engine(withInput("rclick\nrclick\nclick\n"));
  ASSERT_TRUE(engine.clickWait());
  EXPECT_EQ(engine.types(), (std::vector<MT>{MT::RightButtonDown, MT::RightButtonUp, MT::RightButtonDown,
                                             MT::RightButtonUp, MT::LeftButtonDown, MT::LeftButtonUp}));
  for (size_t i = 1; i < engine.seen.size(); ++i)
    EXPECT_LT(engine.seen[i - 1].pump, engine.seen[i].pump) << "message " << i;
}

TEST(HeadlessClickWait, ClicksWaitForAClickWait) {
  Engine engine(withInput("click\n"));
  engine.busyWait(100);
  // A scripted click is held through a busy wait and arrives only at the first pump of the click
  // wait, at 101.
  EXPECT_TRUE(engine.seen.empty());
  EXPECT_EQ(engine.platform.actionsLeft(), 1u);
  ASSERT_TRUE(engine.clickWait());
  EXPECT_EQ(engine.find(MT::LeftButtonDown)->time, 101u);
}

TEST(HeadlessClickWait, SleepHoldsTheNextClick) {
  Engine engine(withInput("sleep 300\nclick\n"));
  ASSERT_TRUE(engine.clickWait());
  // The press waits for the 300 ms sleep to run out, landing at tick 300.
  EXPECT_EQ(engine.find(MT::LeftButtonDown)->time, 300u);
}

TEST(HeadlessClickWait, AnUnpressedDefaultDiesWithItsWait) {
  Engine engine;
  engine.platform.clickWaitBegan(ClickWaitPage{});
  engine.pump();
  engine.platform.sleep(10);
  engine.platform.clickWaitEnded();  // the wait ended some other way (a load)
  // The default press was still pending when the wait ended. It is dropped rather than arriving
  // during later waits.
  engine.busyWait(200);
  EXPECT_TRUE(engine.seen.empty());
}

// ---- fitting and defaults ---------------------------------------------------------

TEST(HeadlessInputFitting, AnActionThatDoesNotFitStaysAndThePointGetsItsDefault) {
  Engine engine(withInput("choose 2\ncancel\n"));
  // `choose` does not fit a click wait, so it stays at the head of the script and the wait gets
  // its default click.
  ASSERT_TRUE(engine.clickWait());  // meets `choose`: default click
  EXPECT_NE(engine.find(MT::LeftButtonUp), nullptr);
  EXPECT_EQ(engine.platform.messageBox("a", "c", kMbOkCancel), kIdOk);  // meets `choose`: OK
  // Here `choose 2` fits and picks the second button, 101. `cancel` then fits the next box.
  EXPECT_EQ(engine.choice({"a", "b", "c"}), 101u);
  EXPECT_EQ(engine.platform.messageBox("b", "c", kMbOkCancel), kIdCancel);
  EXPECT_EQ(engine.choice({"a", "b"}), 100u);  // input used up: first button
}

TEST(HeadlessInputFitting, MessageBoxAnswers) {
  struct Case {
    const char* input;
    uint32_t type;
    int answer;
    size_t left;
  };
  // `cancel` on an OK-only box is used up and answered OK. Actions that do not fit a box stay, as
  // does a sleep, which holds the box's answer to its default.
  const Case cases[] = {
      {"", kMbOkCancel, kIdOk, 0},
      {"ok\n", kMbOkCancel, kIdOk, 0},
      {"cancel\n", kMbOkCancel | kMbIconQuestion, kIdCancel, 0},
      {"cancel\n", kMbOk | kMbIconStop, kIdOk, 0},  // no Cancel button to press
      {"click\n", kMbOkCancel, kIdOk, 1},
      {"menu 40016\n", kMbOkCancel, kIdOk, 1},      // never inside a message box
      {"sleep 100\ncancel\n", kMbOkCancel, kIdOk, 2},
  };
  for (const Case& c : cases) {
    Engine engine(withInput(c.input));
    EXPECT_EQ(engine.platform.messageBox("t", "c", c.type), c.answer) << c.input;
    EXPECT_EQ(engine.platform.actionsLeft(), c.left) << c.input;
  }
}

TEST(HeadlessInputFitting, MenuAndCloseFitAnyPump) {
  Engine engine(withInput("menu 40016\nclose\ncancel\nmenu 3\n"));
  // Menu and close are both delivered in the first pump. Close opens the quit box, `cancel`
  // answers it, so no quit follows and `menu 3` arrives in pump 2.
  engine.pump();  // `cancel` waits for the box that Close opens
  engine.pump();
  ASSERT_EQ(engine.types(), (std::vector<MT>{MT::Command, MT::Close, MT::Command}));
  EXPECT_EQ(engine.seen[0].param, 40016u);
  EXPECT_EQ(engine.seen[2].param, 3u);
  EXPECT_EQ(engine.seen[2].pump, 2);
  ASSERT_EQ(engine.platform.messageBoxes().size(), 1u);
  EXPECT_EQ(engine.platform.messageBoxes()[0].answer, kIdCancel);
}

TEST(HeadlessInputFitting, GreyItemIsUsedUpAndDoesNothing) {
  // 65535 and the greyed 40013 are used up without any message, so only 40017 reaches the window.
  Engine engine(withInput("menu 65535\nmenu 40013\nmenu 40017\n"));
  engine.platform.enableMenuItem(40013, false);
  engine.pump();
  ASSERT_EQ(engine.seen.size(), 1u);
  EXPECT_EQ(engine.seen[0].param, 40017u);
  EXPECT_EQ(engine.platform.actionsLeft(), 0u);
}

TEST(HeadlessInputFitting, ClickWaitWaitsForAHeldBackMenuCommand) {
  Engine engine(withInput("sleep 500\nmenu 40017\n"));
  ASSERT_TRUE(engine.clickWait());
  ASSERT_EQ(engine.seen.size(), 3u);
  EXPECT_EQ(engine.seen[0].type, MT::Command);
  EXPECT_EQ(engine.seen[0].time, 500u);
  EXPECT_EQ(engine.seen[1].type, MT::LeftButtonDown);
  // Clicks are not given while the held-back menu command is pending. The command lands at 500,
  // and with input used up the default click follows at the next 10 ms poll.
  EXPECT_EQ(engine.seen[1].time, 510u) << "input used up: the default click, at the next pump";
}

// ---- choices ----------------------------------------------------------------------

TEST(HeadlessChoice, ChooseAndDefaults) {
  struct Case {
    const char* input;
    uint32_t answer;
  };
  const Case cases[] = {
      {"", 100},
      {"choose 3\n", 102},
      {"click\n", 100},             // does not fit: first button, click stays
      {"sleep 40\nchoose 2\n", 101},
  };
  for (const Case& c : cases) {
    Engine engine(withInput(c.input));
    EXPECT_EQ(engine.choice({"a", "b", "c"}), c.answer) << c.input;
    // Each answer closes the dialog from dialogProc, so none is left open.
    EXPECT_FALSE(engine.platform.dialogOpen());
  }
}

TEST(HeadlessChoice, BusyWaitCountsOneMillisecondAPump) {
  Engine engine(withInput("sleep 40\nchoose 2\n"));
  engine.choice({"a", "b"});
  // In a choice's busy loop each pump is 1 ms, so the 40 ms sleep takes 40 pumps and ends at tick
  // 40.
  EXPECT_EQ(engine.platform.tickCount(), 40u);
}

TEST(HeadlessChoice, ButtonThatDoesNotExistIsUsedUp) {
  Engine engine(withInput("choose 4\nchoose 2\n"));
  // Three buttons have no fourth, so `choose 4` is used up and `choose 2` then answers 101.
  EXPECT_EQ(engine.choice({"a", "b", "c"}), 101u);
}

TEST(HeadlessChoice, NoButtonsWaitsUntilTheLimit) {
  HeadlessOptions options;
  options.timeLimit = 1000;
  Engine engine(std::move(options));
  // With no buttons nothing can answer, so the loop pumps until the limit makes the pump return
  // false, and choice returns 0.
  EXPECT_EQ(engine.choice({}), 0u);
  EXPECT_TRUE(engine.platform.limitPassed());
}

// ---- menu state and trace ------------------------------------------------------------

TEST(HeadlessMenu, StartStates) {
  HeadlessPlatform platform;
  EXPECT_TRUE(platform.menuChecked(kCmdMusicOn));
  EXPECT_TRUE(platform.menuChecked(kCmdTextSlow));
  EXPECT_FALSE(platform.menuChecked(kCmdMusicOff));
  EXPECT_FALSE(platform.menuChecked(kCmdTextFast));
  EXPECT_FALSE(platform.menuEnabled(kCmdSpacer));
  EXPECT_TRUE(platform.menuEnabled(kCmdExit));
  // Index 6 of kCmdLoadSlot is the seventh load slot.
  EXPECT_TRUE(platform.menuEnabled(kCmdLoadSlot[6]));
  EXPECT_FALSE(platform.menuEnabled(12345));
}

TEST(HeadlessTrace, EventsCarryTimeAndTheirFields) {
  std::ostringstream trace;
  HeadlessOptions options = withInput("choose 2\n");
  options.trace = &trace;
  Engine engine(std::move(options));
  engine.platform.checkMenuItem(kCmdTextFast, true);
  // The trace writes each menu event with the item's full state, both checked and enabled.
  engine.platform.checkMenuItem(kCmdTextFast, true);  // no change, no event
  engine.platform.enableMenuItem(kCmdMusicOn, false);
  engine.busyWait(7);
  // "シナリオ終端" and "選択" in code page 932, and a byte that is no character
  engine.platform.messageBox("\x83\x56\x83\x69\x83\x8A\x83\x49\x8F\x49\x92\x5B", "\x91\x49\x91\xF0\x80", 0x40);
  engine.clickWait();
  // The click wait meets `choose 2` and takes its default click, so the choice gets `choose 2`.
  // That gives the "chosen" event index 2, logged at the same tick as the dialog.
  engine.choice({"\x82\xCD\x82\xA2", "no"});

  const auto lines = test::traceEvents(trace.str());
  // No framesDir is set, so the trace holds no frame events, only these six.
  ASSERT_EQ(lines.size(), 6u) << trace.str();
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"t":0,"ev":"menu","id":40016,"checked":true,"enabled":true})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t":0,"ev":"menu","id":40014,"checked":true,"enabled":false})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(
                          R"({"t":7,"ev":"msgbox","type":64,"caption":"選択\uFFFD","text":"シナリオ終端","answer":"ok"})"));
  EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"t":7,"ev":"clickwait"})"));
  EXPECT_EQ(lines[4]["ev"], "choice");
  EXPECT_EQ(lines[4]["options"], nlohmann::json::parse(R"(["はい","no"])"));
  EXPECT_EQ(lines[4]["width"], 90);
  EXPECT_EQ(lines[4]["height"], 100);
  EXPECT_EQ(lines[5]["ev"], "chosen");
  EXPECT_EQ(lines[5]["index"], 2);
  EXPECT_EQ(lines[5]["t"], lines[4]["t"]);
}

}  // namespace
}  // namespace rk
