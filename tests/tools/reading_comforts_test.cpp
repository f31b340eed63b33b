// Auto mode, the music volume and the gamepad through rinkaden-headless: the
// same window procedure as the game, driven by `auto`, `key` and `pad` inputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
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

class ReadingComforts : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "game"); }

  // Plays the story with this input (and environment, as `NAME=value `); the trace's events.
  std::vector<nlohmann::json> play(const Scenario& story, const std::string& input,
                                   const std::string& environment = "") {
    dir.write("game/seen0.snr", story.bytes());
    dir.write("in.txt", input);
    const std::string command = environment + std::string(test::kHeadlessTool) + " --input " + path("in.txt") +
                                " --trace " + path("trace.jsonl") + " " + path("game") + " >/dev/null 2>" +
                                path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << input << test::readText(dir.path() / "err.txt");
    return test::traceEvents(test::readText(dir.path() / "trace.jsonl"));
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  test::TempDir dir;
};

std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& ev) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& e : lines)
    if (e["ev"] == ev) found.push_back(e);
  return found;
}

uint32_t timeOf(const nlohmann::json& event) { return event["t"].get<uint32_t>(); }

// Two pages, of 5 and 20 characters typed at 20 ms each, then a choice.
Scenario twoPagesAndAChoice() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick().cls().text("abcdefghijklmnopqrst").waitClick();
  s.choice({{"one", "."}, {"two", "."}, {"three", "."}}).end();
  return s;
}

TEST_F(ReadingComforts, AutoModeReadsToTheFirstChoiceByItself) {
  struct Case {
    std::string input;
    std::string environment;
    uint32_t base;
  };
  const Case cases[] = {
      {"auto\n", "", 1500},
      {"key A\n", "RINKADEN_AUTO_MS=200 ", 200},
      {"pad back\n", "RINKADEN_AUTO_MS=junk ", 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + c.environment);
    const auto lines = play(twoPagesAndAChoice(), c.input, c.environment);
    const auto autos = only(lines, "auto");
    ASSERT_EQ(autos.size(), 1u);
    EXPECT_EQ(autos[0]["on"], true);
    const auto waits = only(lines, "clickwait");
    const auto choices = only(lines, "choice");
    ASSERT_EQ(waits.size(), 2u);
    ASSERT_EQ(choices.size(), 1u);
    // Each page stays the base pause plus 60 ms a character; the second is typed first.
    const uint32_t first = timeOf(waits[1]) - timeOf(waits[0]);
    EXPECT_GE(first, c.base + 5 * 60 + 20 * 20);
    EXPECT_LE(first, c.base + 5 * 60 + 20 * 20 + 20);
    const uint32_t second = timeOf(choices[0]) - timeOf(waits[1]);
    EXPECT_GE(second, c.base + 20 * 60);
    EXPECT_LE(second, c.base + 20 * 60 + 20);
  }
}

TEST_F(ReadingComforts, AutoModeGivesWayToThePlayer) {
  struct Case {
    std::string what;
    std::string input;
    uint32_t earliest, latest;  // of the second page's click wait
  };
  // The first click wait begins at 100 ms; alone, auto mode ends it at 1900 ms
  // and the second page (400 ms of typing) begins at about 2350 ms. The input's
  // own steps take a few tens of milliseconds more.
  const Case cases[] = {
      {"a click goes on at once", "auto\nsleep 500\nclick\n", 500 + 400, 500 + 400 + 150},
      // The pause counts again from the backlog's closing, at about 3200 ms.
      {"the backlog holds it", "auto\nsleep 200\nkey Page Up\nsleep 3000\nkey Escape\n", 3200 + 1800 + 400,
       3200 + 1800 + 400 + 150},
      {"hidden text holds it", "auto\nsleep 200\nkey Escape\nsleep 3000\nkey Escape\n", 3200 + 1800 + 400,
       3200 + 1800 + 400 + 150},
      {"switched off, the wait is the player's", "auto\nsleep 200\nauto\nsleep 3000\nclick\n", 3200 + 50 + 400,
       3200 + 50 + 400 + 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = play(twoPagesAndAChoice(), c.input);
    const auto waits = only(lines, "clickwait");
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(timeOf(waits[0]), 100u);
    EXPECT_GE(timeOf(waits[1]), c.earliest);
    EXPECT_LE(timeOf(waits[1]), c.latest);
  }
}

Scenario onePage() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick().end();
  return s;
}

TEST_F(ReadingComforts, TheVolumeStepsAndMutes) {
  struct Case {
    std::string input;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"key -\nkey -\nkey Keypad -\n", {9, 8, 7}},
      {"key M\nkey M\n", {0, 10}},
      {"key -\nkey -\nkey M\nkey M\n", {9, 8, 0, 8}},
      {"key -\nkey M\nkey +\nkey M\n", {9, 0, 1, 0}},  // a step leaves the mute
      {"key +\nkey =\nkey Keypad +\n", {10, 10, 10}},  // no louder than full
      {"key M\nkey -\nkey M\n", {0, 0, 10}},           // silent without M: back at full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<int> levels;
    for (const auto& e : only(play(onePage(), c.input), "volume")) levels.push_back(e["level"].get<int>());
    EXPECT_EQ(levels, c.levels);
  }
}

// The pad's buttons do what their keys and mouse buttons do.
TEST_F(ReadingComforts, PadButtonsStandForKeysAndMouseButtons) {
  struct Case {
    std::string input;
    std::string event;  // the trace event it must give, with its first field
    std::string field;
    nlohmann::json value;
  };
  const Case cases[] = {
      {"pad y\n", "fastforward", "on", true},
      {"pad x\n", "backlog", "op", "open"},
      {"pad leftshoulder\n", "backlog", "op", "open"},
      {"pad x\npad rightshoulder\n", "backlog", "op", "open"},
      {"pad back\n", "auto", "on", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto found = only(play(onePage(), "sleep 500\n" + c.input), c.event);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0][c.field], c.value);
  }
  // A is a left click: it ends the click wait when it is let go.
  const auto lines = play(onePage(), "sleep 1000\npad a\n");
  EXPECT_GE(timeOf(lines.back()), 1050u);
  EXPECT_LT(timeOf(lines.back()), 1070u);
}

TEST_F(ReadingComforts, TheDpadAndAAnswerAChoiceAndBCannotCancelIt) {
  Scenario s;
  s.winSet(16, 360, 40, 4).choice({{"one", "."}, {"two", "."}, {"three", "."}}).end();
  struct Case {
    std::string input;
    int chosen;
  };
  const Case cases[] = {
      {"pad dpdown\npad a\n", 2},
      {"pad dpright\npad dpright\npad a\n", 3},
      {"pad dpup\npad a\n", 3},  // round from the first to the last
      {"pad b\npad dpdown\npad a\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto chosen = only(play(s, "sleep 100\n" + c.input), "chosen");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["index"], c.chosen);
  }
}

}  // namespace
}  // namespace rk
