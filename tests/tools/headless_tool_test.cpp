// rinkaden-headless as tests and acceptance checks use it: the built program,
// a tiny story in a temporary folder, exit status, trace and frames.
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

class HeadlessTool : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "game");
  }

  void writeStory(const Scenario& scenario) {
    dir.write("game/seen0.snr", scenario.bytes());
  }

  // Runs the tool with these arguments (the game folder last, unless told
  // otherwise); returns its exit status and keeps what it said on stderr.
  // A run that never ends is stopped after two minutes (status 124).
  int run(const std::string& arguments, bool withGame = true) {
    const fs::path err = dir.path() / "stderr.txt";
    std::string command = "timeout 120 " + std::string(kTool) + " " + arguments;
    if (withGame) command += " " + (dir.path() / "game").string();
    command += " >/dev/null 2>" + err.string();
    const int status = std::system(command.c_str());
    errors = readText(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<nlohmann::json> trace() const { return test::traceEvents(readText(dir.path() / "trace.jsonl")); }

  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : trace())
      if (e.value("ev", "") == ev) found.push_back(e);
    return found;
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  test::TempDir dir;
  std::string errors;
};

// A page with a click wait, then a choice whose second option sets a flag.
Scenario storyWithChoice() {
  Scenario s;
  s.winSet(16, 360, 40, 4).text("Hello").waitClick();
  s.choice({{"\x82\xCD\x82\xA2", "L1"}, {"no", "."}});  // "はい"
  s.flagSet(3, '=', 5).label(1).end();
  return s;
}

TEST_F(HeadlessTool, PlaysTheStoryAsTheInputSays) {
  writeStory(storyWithChoice());
  dir.write("in.txt", std::string("# one click, then the second option\nclick\nchoose 2\n"));
  ASSERT_EQ(run("--input " + path("in.txt") + " --trace " + path("trace.jsonl") + " --frames " +
                path("frames") + " --store " + path("store")),
            0)
      << errors;

  const std::vector<nlohmann::json> lines = trace();
  ASSERT_FALSE(lines.empty());
  uint32_t previous = 0;
  for (const nlohmann::json& e : lines) {
    ASSERT_TRUE(e.contains("t") && e.contains("ev")) << e;
    EXPECT_GE(e["t"].get<uint32_t>(), previous) << e;
    previous = e["t"].get<uint32_t>();
  }
  EXPECT_EQ(events("clickwait").size(), 1u);
  const auto choices = events("choice");
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0]["options"], nlohmann::json::parse(R"(["はい","no"])"));
  EXPECT_GT(choices[0]["width"].get<int>(), 0);
  const auto chosen = events("chosen");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["index"], 2);
  const auto boxes = events("msgbox");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back()["text"], "シナリオ終端まで処理をしました。");

  const nlohmann::json& end = lines.back();
  EXPECT_EQ(end["ev"], "end");
  EXPECT_EQ(end["result"], 1);
  EXPECT_EQ(end["scenario"], "seen0.snr");
  ASSERT_EQ(end["flags"].size(), 256u);
  ASSERT_EQ(end["eventSeen"].size(), 256u);
  EXPECT_EQ(end["flags"][3], 5);

  // A frame at the click wait, at the choice, and one at the end.
  const auto frames = events("frame");
  ASSERT_EQ(frames.size(), 3u);
  for (const nlohmann::json& frame : frames)
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "frames" / frame["file"].get<std::string>())) << frame;
  EXPECT_EQ(frames.back()["file"], "0003.png");
  EXPECT_TRUE(fs::is_directory(dir.path() / "store"));
}

TEST_F(HeadlessTool, DefaultsWithoutInput) {
  writeStory(storyWithChoice());
  ASSERT_EQ(run("--trace " + path("trace.jsonl")), 0) << errors;
  ASSERT_EQ(events("chosen").size(), 1u);
  EXPECT_EQ(events("chosen")[0]["index"], 1);
  EXPECT_EQ(trace().back()["flags"][3], 0);
}

TEST_F(HeadlessTool, PassingTheVirtualTimeLimitExitsThree) {
  // A choice without options: only a load or quitting ends it.
  writeStory(Scenario().winSet(0, 0, 10, 2).choice({}).end());
  ASSERT_EQ(run("--limit 500 --trace " + path("trace.jsonl")), 3) << errors;
  const nlohmann::json end = trace().back();
  EXPECT_EQ(end["ev"], "end");
  EXPECT_EQ(end["result"], 0);
  EXPECT_GT(end["t"].get<uint32_t>(), 500u);
  EXPECT_LT(end["t"].get<uint32_t>(), 510u);
}

// A story that never waits: its steps count toward the virtual time.
TEST_F(HeadlessTool, StoryThatNeverWaitsMeetsTheLimitToo) {
  writeStory(Scenario().winSet(0, 0, 10, 2).label(1).jump("L1").end());
  ASSERT_EQ(run("--limit 1000 --trace " + path("trace.jsonl")), 3) << errors;
  const nlohmann::json end = trace().back();
  EXPECT_EQ(end["ev"], "end");
  EXPECT_EQ(end["result"], 0);
  EXPECT_EQ(end["t"], 1001);
}

// Status 4 when the engine stopped on an error box; an error the story goes
// on after, the story's own end and the player's quit are no such stop.
// Each box is also told on stderr.
TEST_F(HeadlessTool, StoppingOnAnErrorExitsFour) {
  const struct {
    const char* what;
    Scenario story;
    const char* input;
    int status;
    const char* said;
  } cases[] = {
      {"undefined label", Scenario().winSet(0, 0, 10, 2).jump("L7"), "", 4,
       "rinkaden: seen0.snr: a jump to label 7"},
      {"missing scenario", Scenario().winSet(0, 0, 10, 2).jump("seen9.snr"), "", 4,
       "rinkaden: seen9.snr: there is no such file"},
      {"flag past the table", Scenario().flagSet(256, '=', 1), "", 4, "@FlagSet names a flag above 255"},
      {"error, then the end", Scenario().flagSet(1, '*', 1).end(), "", 0,
       "rinkaden: seen0.snr: @FlagSet with an operator other than + - =; the flag stays as it was\n"
       "rinkaden: the story reached its end\n"},
      {"error, then the player quits", Scenario().flagSet(1, '*', 1).winSet(0, 0, 10, 2).waitClick().end(),
       "close\nok\n", 0, "rinkaden: seen0.snr: @FlagSet with an operator other than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeStory(c.story);
    dir.write("in.txt", std::string(c.input));
    EXPECT_EQ(run("--input " + path("in.txt")), c.status) << errors;
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
  }

  fs::remove(dir.path() / "game/seen0.snr");
  EXPECT_EQ(run(""), 4);
  EXPECT_NE(errors.find("rinkaden: seen0.snr: there is no such file in the story folder"), std::string::npos)
      << errors;
}

// `menu` and `close` wait for the engine's first wait, not the pumps before
// the display is set up (which would check "fast" and then see the display
// set-up put the speed back, or end the program before the engine starts).
TEST_F(HeadlessTool, MenuAndCloseWaitForTheEnginesWaits) {
  writeStory(Scenario().winSet(16, 360, 40, 4).text("abcdefghij").end());

  dir.write("fast.txt", std::string("menu 40016\n"));
  ASSERT_EQ(run("--input " + path("fast.txt") + " --trace " + path("trace.jsonl")), 0) << errors;
  nlohmann::json fastMark;
  for (const nlohmann::json& mark : events("menu"))
    if (mark["id"] == 40016) fastMark = mark;
  EXPECT_EQ(fastMark["checked"], true);
  // The first character waits the slow 20 ms, the other nine none.
  const auto boxes = events("msgbox");
  ASSERT_FALSE(boxes.empty());
  EXPECT_LT(boxes.back()["t"].get<uint32_t>(), 60u);

  dir.write("close.txt", std::string("close\nok\n"));
  ASSERT_EQ(run("--input " + path("close.txt") + " --trace " + path("trace.jsonl")), 0) << errors;
  EXPECT_EQ(trace().back()["result"], 0);  // the engine ran and was stopped
  EXPECT_EQ(trace().back()["scenario"], "seen0.snr");
}

TEST_F(HeadlessTool, UsageErrorsExitTwoAndSayWhy) {
  writeStory(storyWithChoice());
  dir.write("bad.txt", std::string("click\nchoose two\n"));
  struct Case {
    std::string arguments;
    bool withGame;
    std::string says;
  };
  const Case cases[] = {
      {"", false, "GAME_DIR"},
      {"--bogus", true, "bogus"},
      {"--limit soon", true, "limit"},
      {"--limit -5", true, "limit"},
      {"--input", false, "input"},
      {path("game") + " " + path("game"), false, ""},
      {"--input " + path("missing.txt"), true, "missing.txt"},
      {"--input " + path("bad.txt"), true, "bad.txt:2"},
      {path("no-such-folder"), false, "no-such-folder"},
      {"--trace " + path("no/such/folder/trace.jsonl"), true, "trace.jsonl"},
      {"--store ''", true, "--store needs a folder"},  // never the player's own store
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments, c.withGame), 2) << c.arguments;
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.arguments << ": " << errors;
  }
}

}  // namespace
}  // namespace rk

namespace rk {
namespace {

// A game saved in one run is loaded in the next through the same --store folder.
TEST_F(HeadlessTool, SaveInOneRunLoadsInTheNext) {
  // seen0: flag 1 counts the runs through it; the click wait is where the menu is used.
  writeStory(Scenario().flagSet(1, '+', 1).waitClick().flagSet(2, '=', 9).end());
  dir.write("save.txt", std::string("sleep 20\nmenu 40009\nok\n"));  // SAVE FILE_4 in the click wait
  ASSERT_EQ(run("--input " + path("save.txt") + " --trace " + path("trace.jsonl") + " --store " + path("store")), 0)
      << errors;
  const auto writes = events("store");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["op"], "write");
  EXPECT_EQ(writes[0]["name"], "data4");
  EXPECT_EQ(writes[0]["size"], 2088);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "store" / "vask" / "Rinkaden" / "data4"));

  dir.write("load.txt", std::string("sleep 20\nmenu 40015\nok\n"));  // LOAD FILE_4
  ASSERT_EQ(run("--input " + path("load.txt") + " --trace " + path("trace.jsonl") + " --store " + path("store")), 0)
      << errors;
  const auto reads = events("store");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0]["op"], "read");
  EXPECT_EQ(reads[0]["name"], "data4");
  EXPECT_EQ(reads[0]["size"], 2088);
  // Saved with flag 1 at 1; the load restarted seen0.snr, which counted once more.
  const nlohmann::json end = trace().back();
  EXPECT_EQ(end["flags"][1], 2);
  EXPECT_EQ(end["flags"][2], 9);
  EXPECT_EQ(events("clickwait").size(), 2u);
}

}  // namespace
}  // namespace rk
