// The text of each page for the clipboard and the text log, through
// rinkaden-headless: the `key C` input and the RINKADEN_TEXT_* variables.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

class PageTextOutputs : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "game"); }

  // Plays the story with this input and these variables; the clipboard events' texts
  // and what the tool wrote on standard error.
  std::vector<std::string> play(const Scenario& story, const std::string& input,
                                const std::string& variables = "") {
    dir.write("game/seen0.snr", story.bytes());
    dir.write("in.txt", input);
    const std::string command = variables + " " + kTool + " --input " + path("in.txt") +
                                " --trace " + path("trace.jsonl") + " " + path("game") +
                                " >/dev/null 2>" + path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << input;
    std::vector<std::string> texts;
    for (const nlohmann::json& event : test::traceEvents(readText(dir.path() / "trace.jsonl")))
      if (event["ev"] == "clipboard") texts.push_back(event["text"]);
    return texts;
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  test::TempDir dir;
};

// Eight half-width columns: "abcdefghij" wraps after "h". The second page is
// Japanese: "日本" (Shift-JIS 93FA 967B), an explicit line break, then "語" (8CEA).
Scenario twoPages() {
  Scenario s;
  s.winSet(16, 360, 8, 4).text("abcdefghij\nxy").waitClick().cls();
  s.text("\x93\xFA\x96\x7B\n\x8C\xEA").waitClick().cls().end();
  return s;
}

TEST_F(PageTextOutputs, CCopiesThePageAsShownWithItsLines) {
  const auto texts = play(twoPages(), "sleep 1000\nkey C\nclick\nsleep 500\nkey C\nclick\n");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "abcdefgh\nij\nxy");
  EXPECT_EQ(texts[1], "日本\n語");
}

TEST_F(PageTextOutputs, CompletedPagesGoToTheLogAndTheClipboard) {
  const std::string log = path("log.txt");
  dir.write("log.txt", "earlier run\n");
  const auto texts =
      play(twoPages(), "", "RINKADEN_TEXT_LOG=" + log + " RINKADEN_TEXT_CLIPBOARD=1");
  EXPECT_EQ(readText(log), "earlier run\n\nabcdefgh\nij\nxy\n\n日本\n語\n");
  EXPECT_EQ(texts, (std::vector<std::string>{"abcdefgh\nij\nxy", "日本\n語"}));
  EXPECT_EQ(readText(path("err.txt")).find("text log"), std::string::npos);
}

// The page on screen when the story ends reaches the log too, and a relative
// log counts from where the tool was started, not from the story folder.
TEST_F(PageTextOutputs, TheLastPageReachesARelativeLog) {
  Scenario story;
  story.winSet(16, 360, 8, 4).text("first").waitClick().cls().text("last").end();
  dir.write("game/seen0.snr", story.bytes());
  const std::string command = "cd " + dir.path().string() + " && RINKADEN_TEXT_LOG=log.txt " + kTool +
                              " game >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readText(path("log.txt")), "first\n\nlast\n");
  EXPECT_FALSE(fs::exists(dir.path() / "game/log.txt"));
}

TEST_F(PageTextOutputs, ALogThatCannotBeOpenedIsOneWarning) {
  const auto texts = play(twoPages(), "", "RINKADEN_TEXT_LOG=" + dir.path().string());
  EXPECT_TRUE(texts.empty());  // no clipboard unless asked for
  const std::string err = readText(path("err.txt"));
  const size_t warning = err.find("cannot open the text log");
  EXPECT_NE(warning, std::string::npos) << err;
  EXPECT_EQ(err.find("cannot open the text log", warning + 1), std::string::npos) << err;
}

}  // namespace
}  // namespace rk
