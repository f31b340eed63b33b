// The player's keys, wheel and fast-forward through rinkaden-headless: the
// same window procedure as the game, driven by the `key` and `wheel` inputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_tool.hpp"
#include "tests/support/png_reader.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

const char* const kTool = test::kHeadlessTool;
using test::readText;

class PlayerKeys : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "game"); }

  // Plays the story with this input; the trace's events.
  std::vector<nlohmann::json> play(const Scenario& story, const std::string& input) {
    dir.write("game/seen0.snr", story.bytes());
    dir.write("in.txt", input);
    fs::remove_all(dir.path() / "frames");
    fs::create_directories(dir.path() / "frames");
    const std::string command = std::string(kTool) + " --input " + path("in.txt") + " --trace " +
                                path("trace.jsonl") + " --frames " + path("frames") + " " +
                                path("game") + " >/dev/null 2>" + path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << input << readText(dir.path() / "err.txt");
    return test::traceEvents(readText(dir.path() / "trace.jsonl"));
  }

  static std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& ev) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : lines)
      if (e["ev"] == ev) found.push_back(e);
    return found;
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string frame(const std::string& name) const { return readText(dir.path() / "frames" / name); }

  test::TempDir dir;
};

Scenario onePage() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick().end();
  return s;
}

// The trace's end time, less the message box that follows the story's end.
uint32_t endTime(const std::vector<nlohmann::json>& lines) { return lines.back()["t"].get<uint32_t>(); }

TEST_F(PlayerKeys, ReadingKeysAndTheWheelEndAClickWaitAtOnce) {
  struct Case {
    std::string action;
    bool endsTheWait;
  };
  const Case cases[] = {
      {"key Return", true},  {"key Keypad Enter", true}, {"key Space", true},
      {"key Page Down", true}, {"wheel down", true},     {"key Up", false},
      {"key Escape", false}, {"wheel up", false},
  };
  for (const Case& c : cases) {
    // The wait holds for the key; without it a default click ends it 50 ms later.
    const auto lines = play(onePage(), "sleep 1000\n" + c.action + "\n");
    const uint32_t end = endTime(lines);
    EXPECT_GE(end, 1000u) << c.action;
    if (c.endsTheWait)
      EXPECT_LT(end, 1040u) << c.action;
    else
      EXPECT_GE(end, 1050u) << c.action;
  }
}

TEST_F(PlayerKeys, ScreenshotsGoToTheFramesFolder) {
  Scenario s;
  s.boxFill(0, 0, 640, 465, 0, 0, 128).winSet(16, 360, 40, 4).text("Hello").waitClick();
  s.cls().text("Bye").waitClick().end();
  const auto lines = play(s, "sleep 500\nkey F12\nclick\nsleep 500\nkey PrintScreen\nclick\n");
  const auto shots = only(lines, "screenshot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]["file"], "screenshot0001.png");
  EXPECT_EQ(shots[1]["file"], "screenshot0002.png");
  // Each is the window as the engine composed it at that click wait.
  EXPECT_EQ(frame("screenshot0001.png"), frame("0001.png"));
  EXPECT_EQ(frame("screenshot0002.png"), frame("0002.png"));
  EXPECT_NE(frame("screenshot0001.png"), frame("screenshot0002.png"));
}

TEST_F(PlayerKeys, TheChoiceDialogAnswersTheKeyboard) {
  Scenario s;
  s.winSet(16, 360, 40, 4).choice({{"one", "."}, {"two", "."}, {"three", "."}}).end();
  struct Case {
    std::string input;
    int chosen;
  };
  const Case cases[] = {
      {"key Return\n", 1},  // the focus starts on the first button
      {"key Down\nkey Space\n", 2},
      {"key Right\nkey Right\nkey Return\n", 3},
      {"key Up\nkey Return\n", 3},  // round from the first to the last
      {"key 2\n", 2},
      {"key 9\nkey 3\n", 3},  // no ninth button: nothing happens
  };
  for (const Case& c : cases) {
    // Keys fit any wait: the sleep brings them to the choice.
    const auto chosen = only(play(s, "sleep 100\n" + c.input), "chosen");
    EXPECT_EQ(chosen.size(), 1u) << c.input;
    for (const auto& choice : chosen) EXPECT_EQ(choice["index"], c.chosen) << c.input;
  }
}

// Twenty characters at the slow speed, a one-second wait, a click wait.
Scenario timedPage() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("abcdefghijklmnopqrst").wait(1000).waitClick().end();
  return s;
}

// (Tab skips only pages read before: read_pages_test.cpp.)
TEST_F(PlayerKeys, FastForwardWhileCtrlIsHeld) {
  const uint32_t plain = endTime(play(timedPage(), "sleep 5000\nclick\n"));
  EXPECT_GE(plain, 20u * 20u + 1000u);

  for (const std::string input : {"key Left Ctrl down\n", "key Right Ctrl down\n"}) {
    const auto lines = play(timedPage(), input);
    const auto changes = only(lines, "fastforward");
    ASSERT_EQ(changes.size(), 1u) << input;
    EXPECT_EQ(changes[0]["on"], true);
    // No character delay, a quarter of the wait, one frame's look at the page.
    const uint32_t end = endTime(lines);
    EXPECT_GE(end, 250u) << input;
    EXPECT_LT(end, 250u + 20u + 60u) << input;
    EXPECT_EQ(only(lines, "clickwait").size(), 1u);
  }
}

TEST_F(PlayerKeys, ReleasingCtrlGivesBackTheUsualTimesAtOnce) {
  // Ctrl goes up in the middle of the wait: the wait lasts its whole second.
  const auto lines = play(timedPage(), "key Left Ctrl down\nsleep 100\nkey Left Ctrl up\n");
  const auto changes = only(lines, "fastforward");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1]["on"], false);
  EXPECT_GE(endTime(lines), 1000u);
}

TEST_F(PlayerKeys, EscapeHidesAndShowsTheTextWindowAsTheRightButtonDoes) {
  tools::BmpPicture frameBmp;
  frameBmp.width = 340;
  frameBmp.height = 80;
  frameBmp.colors.assign(256, {200, 100, 50});
  frameBmp.indices.assign(340 * 80, 7);
  dir.write("game/win.bmp", tools::writeBmp(frameBmp));
  Scenario s;
  s.winSet(16, 360, 40, 4).winLoad(8, 352, "win.bmp").text("Hello").waitClick().end();
  for (const std::string toggle : {"key Escape", "rclick"}) {
    const auto lines = play(s, "sleep 500\n" + toggle + "\nsleep 100\nkey F12\n" + toggle +
                                           "\nsleep 100\nkey F12\n");
    EXPECT_TRUE(frame("screenshot0001.png") != frame("0001.png")) << toggle;  // hidden
    EXPECT_TRUE(frame("screenshot0002.png") == frame("0001.png")) << toggle;  // shown again
  }
}

// Pages of one line each, a click wait after each, on a dark blue screen.
Scenario pages(const std::vector<std::string>& texts) {
  Scenario s;
  s.boxFill(0, 0, 640, 465, 0, 0, 128).screenShow(0).winSet(16, 360, 40, 4);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) s.cls();
    s.text(texts[i]).waitClick();
  }
  s.end();
  return s;
}

std::string clicks(int count) {
  std::string input;
  for (int i = 0; i < count; ++i) input += "click\n";
  return input;
}

// White pixels in a band of rows of a screenshot.
int whitePixels(const std::vector<uint32_t>& pixels, int top, int bottom) {
  int white = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 640; ++x) white += pixels[size_t(y) * 640 + size_t(x)] == 0xFFFFFF;
  return white;
}

TEST_F(PlayerKeys, TheBacklogShowsEarlierPagesOverTheDimmedScreenAndLeavesItAsItWas) {
  const auto lines =
      play(pages({"Hello", "World", "Third"}), "click\nsleep 500\nwheel up\nsleep 10\nkey F12\nkey Escape\nsleep 10\nkey F12\n");
  const auto backlog = only(lines, "backlog");
  ASSERT_EQ(backlog.size(), 2u);
  EXPECT_EQ(backlog[0]["op"], "open");
  EXPECT_EQ(backlog[0]["lines"], 3);  // Hello, a blank line between pages, World
  EXPECT_EQ(backlog[1]["op"], "close");

  int width = 0, height = 0;
  const auto open = test::readPng(dir.path() / "frames" / "screenshot0001.png", width, height);
  ASSERT_EQ(open.size(), 640u * 465u);
  EXPECT_EQ(open[2 * 640 + 2], 0x000020u);     // the blue screen, dimmed around the panel
  EXPECT_EQ(open[10 * 640 + 600], 0x000008u);  // and darker under it
  // The page's own text (at rows 360 to 376) all but vanishes under the panel.
  for (int y = 360; y < 376; ++y)
    for (int x = 8; x < 632; ++x) ASSERT_LE(open[size_t(y) * 640 + size_t(x)] & 0xFF, 0x10u) << x << "," << y;
  // The newest line on the last of 28 rows, the older ones above it.
  EXPECT_GT(whitePixels(open, 408, 424), 0);  // Hello
  EXPECT_EQ(whitePixels(open, 424, 440), 0);
  EXPECT_GT(whitePixels(open, 440, 456), 0);  // World
  EXPECT_EQ(whitePixels(open, 0, 408), 0);
  // Closed, the window is the second page's click wait again, pixel for pixel:
  // the wait went on through it.
  EXPECT_TRUE(frame("screenshot0002.png") == frame("0002.png"));
  EXPECT_TRUE(frame("screenshot0001.png") != frame("0002.png"));
}

TEST_F(PlayerKeys, TheBacklogClosesWithoutEndingTheClickWait) {
  const std::string closers[] = {"key Escape", "rclick",       "click",     "key Return",
                                 "wheel down", "key Page Down", "key Down", "key Page Up\nkey Escape"};
  for (const std::string& closer : closers) {
    // Page Up opens it as the wheel does.
    const std::string open = closer.rfind("key Page Up", 0) == 0 ? "" : "wheel up\n";
    const auto lines = play(pages({"Hello", "World", "Third"}),
                            "click\nsleep 500\n" + open + closer + "\nkey F12\n");
    const auto backlog = only(lines, "backlog");
    EXPECT_EQ(backlog.size(), 2u) << closer;
    if (backlog.size() == 2) {
      EXPECT_EQ(backlog[1]["op"], "close") << closer;
    }
    EXPECT_TRUE(frame("screenshot0001.png") == frame("0002.png")) << closer;
  }
}

TEST_F(PlayerKeys, TheBacklogScrollsBetweenItsOldestAndNewestLines) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 20; ++i) texts.push_back("page " + std::to_string(i));  // 39 lines
  // A wheel turn is taken at once, so a short sleep lets the engine see it first.
  const auto lines = play(pages(texts), clicks(19) +
                                            "sleep 500\nwheel up\nsleep 10\nkey F12\n"  // the newest 28
                                            "key Page Up\nkey F12\n"                    // the oldest 28
                                            "key Up\nwheel up\nsleep 10\nkey F12\n"     // no further
                                            "wheel down\nsleep 10\nkey F12\n"           // three lines on
                                            "key Page Down\nkey F12\n"                  // the newest again
                                            "key Down\nkey F12\n");                     // closed
  const auto backlog = only(lines, "backlog");
  ASSERT_EQ(backlog.size(), 2u);
  EXPECT_EQ(backlog[0]["lines"], 39);
  EXPECT_EQ(backlog[1]["op"], "close");
  const std::string newest = frame("screenshot0001.png"), oldest = frame("screenshot0002.png");
  EXPECT_TRUE(newest != oldest);
  EXPECT_TRUE(frame("screenshot0003.png") == oldest);
  EXPECT_TRUE(frame("screenshot0004.png") != oldest);
  EXPECT_TRUE(frame("screenshot0004.png") != newest);
  EXPECT_TRUE(frame("screenshot0005.png") == newest);
  EXPECT_TRUE(frame("screenshot0006.png") == frame("0020.png"));
}

TEST_F(PlayerKeys, ALoadKeepsTheBacklog) {
  // Saved at the second page, loaded there: the story starts again from its
  // beginning, and the first page's click wait still looks back at both pages.
  const auto lines = play(pages({"Hello", "World"}),
                          "click\nsleep 500\nmenu 40009\nok\nmenu 40015\nok\nsleep 500\nwheel up\nkey Escape\n");
  const auto backlog = only(lines, "backlog");
  ASSERT_EQ(backlog.size(), 2u);
  EXPECT_EQ(backlog[0]["lines"], 5);  // Hello, World, and Hello again
}

TEST_F(PlayerKeys, UnknownKeysAreRefused) {
  dir.write("game/seen0.snr", onePage().bytes());
  for (const std::string input : {"key\n", "key Hyper\n", "wheel left\n", "key Return sideways\n", "pad\n",
                                  "pad z\n", "pad a sideways\n", "pad A\n", "auto on\n"}) {
    dir.write("in.txt", input);
    const int status = std::system((std::string(kTool) + " --input " + path("in.txt") + " " +
                                    path("game") + " >/dev/null 2>&1")
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << input;
  }
}

// Three sounds of a second each played to their end, between two pages.
Scenario threeBells() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("A").waitClick();
  for (int i = 0; i < 3; ++i) s.musicOnce("bell.wav");
  s.cls().text("B").waitClick().end();
  return s;
}

TEST_F(PlayerKeys, FastForwardEndsASoundThatHoldsTheStoryAtOnce) {
  dir.write("game/bell.wav", tools::writeWavPcm(tools::makeTone(8000, 1, 8000, 440), 1, 8000, 16));
  const auto held = play(threeBells(), "");
  EXPECT_GE(endTime(held), 3000u);
  // Ctrl held skips everything; Tab's skip of read pages stops at the first new page, before the sounds.
  for (const std::string input : {"key Left Ctrl down\n"}) {
    SCOPED_TRACE(input);
    const auto lines = play(threeBells(), input);
    EXPECT_LT(endTime(lines), 1000u);
    // Each piece still opens and plays, as without fast-forward.
    const auto audio = only(lines, "audio"), heldAudio = only(held, "audio");
    ASSERT_EQ(audio.size(), heldAudio.size());
    for (size_t i = 0; i < audio.size(); ++i) {
      EXPECT_EQ(audio[i]["op"], heldAudio[i]["op"]);
      EXPECT_EQ(audio[i]["device"], heldAudio[i]["device"]);
    }
  }
}

TEST_F(PlayerKeys, TheStaffRollWaitsForAClickThroughFastForward) {
  Scenario s;
  s.staffRoll();
  // Tab latched before it, or a tap of Ctrl at its click wait: either way the
  // wait lasts until the player answers (here the exit after a second).
  for (const std::string skip : {"key Tab\n", "sleep 100\nkey Left Ctrl\n"}) {
    SCOPED_TRACE(skip);
    const auto lines = play(s, skip + "sleep 1000\nmenu exit\nok\n");
    const auto waits = only(lines, "clickwait");
    ASSERT_EQ(waits.size(), 1u);
    const auto boxes = only(lines, "msgbox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_GE(boxes.back()["t"].get<uint32_t>(), waits[0]["t"].get<uint32_t>() + 900);
    // Tab's skip ends there.
    const auto changes = only(lines, "fastforward");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["on"], false);
  }
}

TEST_F(PlayerKeys, TheBacklogOpensAtAChoiceAndGivesItBackAsItWas) {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick().cls().text("World");
  s.choice({{"One", "."}, {"Two", "."}}).end();
  // The dialog takes the arrows and digits while it shows; the backlog, once open, has them.
  for (const std::string opener : {"key Page Up", "wheel up"}) {
    SCOPED_TRACE(opener);
    const auto lines =
        play(s, "click\nsleep 500\nkey Down\n" + opener + "\nsleep 10\nkey F12\nkey 1\nkey Escape\nsleep 10\nkey F12\nkey Return\n");
    const auto backlog = only(lines, "backlog");
    ASSERT_EQ(backlog.size(), 2u);
    EXPECT_EQ(backlog[0]["lines"], 3);  // Hello, a blank line, World
    EXPECT_EQ(backlog[1]["op"], "close");
    // The page is dimmed under the backlog; closed, it is the choice's frame again.
    EXPECT_TRUE(frame("screenshot0001.png") != frame("0002.png"));
    EXPECT_TRUE(frame("screenshot0002.png") == frame("0002.png"));
    // The focus moved before the backlog opened stays: Return presses the second button.
    const auto chosen = only(lines, "chosen");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["index"], 2);
  }
}

TEST_F(PlayerKeys, TheBacklogOpensWhileAPageTypesAndTheTypingGoesOn) {
  // Twenty characters at 20 ms each: the backlog opens after the third.
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick().cls().text("abcdefghijklmnopqrst").waitClick().end();
  const auto lines = play(s, "click\nsleep 45\nkey Page Up\nsleep 1000\nkey F12\nkey Escape\nsleep 100\nkey F12\n");
  const auto backlog = only(lines, "backlog");
  ASSERT_EQ(backlog.size(), 2u);
  // Nothing was typed while it was open: the second screenshot shows the page as it stopped.
  EXPECT_TRUE(frame("screenshot0001.png") != frame("screenshot0002.png"));
  EXPECT_TRUE(frame("screenshot0002.png") != frame("0002.png"));
  // The page was then typed to its end: the click wait came a full page's typing after the close.
  const auto waits = only(lines, "clickwait");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_GE(waits[1]["t"].get<uint32_t>(), backlog[1]["t"].get<uint32_t>() + 15u * 20u);
}

TEST_F(PlayerKeys, AReadingKeyAtAChoiceDoesNotHurryTheNextPage) {
  // After the choice, twenty characters at 20 ms each.
  dir.write("game/next.snr", Scenario().winSet(16, 360, 40, 4).text("abcdefghijklmnopqrst").waitClick().end().bytes());
  Scenario s;
  s.winSet(16, 360, 40, 4).choice({{"One", "next.snr"}, {"Two", "next.snr"}}).end();
  for (const std::string reading : {"wheel down", "key Page Down"}) {
    SCOPED_TRACE(reading);
    const auto lines = play(s, "sleep 100\n" + reading + "\nsleep 100\nchoose 1\n");
    const auto chosen = only(lines, "chosen"), waits = only(lines, "clickwait");
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GE(waits[0]["t"].get<uint32_t>(), chosen[0]["t"].get<uint32_t>() + 19u * 20u);
  }
}

}  // namespace
}  // namespace rk
