// The player's keys, wheel and fast-forward through rinkaden-headless: the
// same window procedure as the game, driven by the `key` and `wheel` inputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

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
                                path("game") + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << input;
    std::vector<nlohmann::json> lines;
    std::istringstream in(readText(dir.path() / "trace.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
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
    ASSERT_GE(end, 1000u) << c.action;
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
    ASSERT_EQ(chosen.size(), 1u) << c.input;
    EXPECT_EQ(chosen[0]["index"], c.chosen) << c.input;
  }
}

// Twenty characters at the slow speed, a one-second wait, a click wait.
Scenario timedPage() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("abcdefghijklmnopqrst").wait(1000).waitClick().end();
  return s;
}

TEST_F(PlayerKeys, FastForwardWhileCtrlIsHeldOrTabIsOn) {
  const uint32_t plain = endTime(play(timedPage(), "sleep 5000\nclick\n"));
  EXPECT_GE(plain, 20u * 20u + 1000u);

  for (const std::string input : {"key Left Ctrl down\n", "key Tab\n"}) {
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

TEST_F(PlayerKeys, UnknownKeysAreRefused) {
  dir.write("game/seen0.snr", onePage().bytes());
  for (const std::string input : {"key\n", "key Hyper\n", "wheel left\n", "key Return sideways\n"}) {
    dir.write("in.txt", input);
    const int status = std::system((std::string(kTool) + " --input " + path("in.txt") + " " +
                                    path("game") + " >/dev/null 2>&1")
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << input;
  }
}

}  // namespace
}  // namespace rk
