// The text speed and music chosen from the menu are remembered for the next
// run, through rinkaden-headless and its --config folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/menu_ids.hpp"
#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

class RememberedChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    Scenario s;
    s.winSet(16, 360, 40, 4).text("abcdefghijklmnopqrst").waitClick().end();
    dir.write("game/seen0.snr", s.bytes());
  }

  // Plays the story with this input and these options; the trace's events.
  std::vector<nlohmann::json> play(const std::string& input, const std::string& options) {
    dir.write("in.txt", input);
    const std::string command = std::string(test::kHeadlessTool) + " " + options + " --input " + path("in.txt") +
                                " --trace " + path("trace.jsonl") + " " + path("game") + " >/dev/null 2>" +
                                path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readText(dir.path() / "err.txt");
    return test::traceEvents(test::readText(dir.path() / "trace.jsonl"));
  }

  // The menu's check marks as the trace left them before the story's first click wait.
  static std::vector<uint32_t> checkedAtStart(const std::vector<nlohmann::json>& lines) {
    std::vector<uint32_t> checked{kCmdMusicOn, kCmdTextSlow};
    for (const nlohmann::json& e : lines) {
      if (e["ev"] == "clickwait") break;
      if (e["ev"] != "menu" || !e.contains("checked")) continue;
      const uint32_t id = e["id"];
      std::erase(checked, id);
      if (e["checked"] == true) checked.push_back(id);
    }
    std::sort(checked.begin(), checked.end());
    return checked;
  }

  static uint32_t firstClickWait(const std::vector<nlohmann::json>& lines) {
    for (const nlohmann::json& e : lines)
      if (e["ev"] == "clickwait") return e["t"];
    return 0;
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string config() const { return "--config " + path("config"); }
  std::string settingsFile() const { return test::readText(dir.path() / "config" / "rinkaden" / "settings.conf"); }

  test::TempDir dir;
};

TEST_F(RememberedChoices, TheNextRunStartsWithTheSpeedAndMusicLastChosen) {
  // Without a remembered choice: the slow speed, music on, twenty characters of 20 ms.
  const auto first = play("sleep 1000\nmenu speed medium\nmenu music off\nmenu speed fast\n", config());
  EXPECT_EQ(checkedAtStart(first), (std::vector<uint32_t>{kCmdMusicOn, kCmdTextSlow}));
  EXPECT_GE(firstClickWait(first), 400u);
  EXPECT_EQ(settingsFile(), "version=1\nfullscreen=0\ntextspeed=fast\nmusic=0\n");

  const auto second = play("", config());
  EXPECT_EQ(checkedAtStart(second), (std::vector<uint32_t>{kCmdMusicOff, kCmdTextFast}));
  EXPECT_LT(firstClickWait(second), 100u) << "typed at the fast speed";

  // Music switched on again, and a value of a later version kept beside it.
  dir.write("config/rinkaden/settings.conf", "version=1\ntextspeed=medium\nmusic=0\nvolume=3\n");
  play("menu music on\n", config());
  EXPECT_EQ(settingsFile(), "version=1\nfullscreen=0\ntextspeed=medium\nmusic=1\nvolume=3\n");
  EXPECT_EQ(checkedAtStart(play("", config())), (std::vector<uint32_t>{kCmdMusicOn, kCmdTextMedium}));
}

TEST_F(RememberedChoices, WithoutAUsableFileTheProgramStartsAsAlways) {
  const std::vector<uint32_t> defaults{kCmdMusicOn, kCmdTextSlow};
  // No --config: nothing is read or written.
  EXPECT_EQ(checkedAtStart(play("", "")), defaults);
  // A file that cannot be used is told of and changes nothing.
  for (const std::string bad : {"textspeed=fast\n", "version=1\ntextspeed=warp\n", "version=9\nmusic=0\n"}) {
    SCOPED_TRACE(bad);
    dir.write("config/rinkaden/settings.conf", bad);
    EXPECT_EQ(checkedAtStart(play("", config())), defaults);
    EXPECT_NE(test::readText(dir.path() / "err.txt").find("settings.conf"), std::string::npos);
    EXPECT_EQ(settingsFile(), bad) << "left as it was";
  }
}

}  // namespace
}  // namespace rk
