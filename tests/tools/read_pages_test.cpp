// Tab skips the pages read before, in this run or an earlier one, and stops
// at the first new page; the pages read are kept per story in the store
// folder. Through rinkaden-headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/read_pages.hpp"
#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

TEST(ReadPagesList, ReadsWhatItWritesAndRefusesDamage) {
  ReadPages pages;
  EXPECT_FALSE(pages.markRead("seen1.snr", 120));
  EXPECT_TRUE(pages.markRead("seen1.snr", 120));
  EXPECT_FALSE(pages.markRead("my story.snr", 7));
  EXPECT_FALSE(pages.markRead("", 7)) << "a page without a file is never remembered";
  EXPECT_FALSE(pages.markRead("", 7));
  const std::string text = pages.format();
  EXPECT_EQ(text, "rinkaden read pages 1\n7 my story.snr\n120 seen1.snr\n");
  ReadPages again;
  ASSERT_TRUE(again.parse(text));
  EXPECT_TRUE(again.contains("my story.snr", 7));
  EXPECT_TRUE(again.contains("seen1.snr", 120));
  EXPECT_FALSE(again.contains("seen1.snr", 121));

  for (const std::string bad : {"", "rinkaden read pages 2\n", "rinkaden read pages 1\n12 seen1.snr",
                                "rinkaden read pages 1\nx seen1.snr\n", "rinkaden read pages 1\n12\n",
                                "rinkaden read pages 1\n 12 seen1.snr\n", "rinkaden read pages 1\n4294967296 a\n",
                                "rinkaden read pages 1\n12 \n"}) {
    SCOPED_TRACE(bad);
    ReadPages kept;
    kept.markRead("seen0.snr", 1);
    EXPECT_FALSE(kept.parse(bad));
    EXPECT_TRUE(kept.contains("seen0.snr", 1)) << "left as it was";
  }
}

class SkipReadPages : public ::testing::Test {
 protected:
  // Six pages of one line; a click wait after each.
  void SetUp() override {
    Scenario s;
    s.winSet(16, 360, 40, 4);
    for (int page = 1; page <= 6; ++page) {
      if (page > 1) s.cls();
      s.text("page " + std::to_string(page)).waitClick();
    }
    s.end();
    dir.write("story/seen0.snr", s.bytes());
  }

  std::vector<nlohmann::json> play(const std::string& input, const std::string& story = "story") {
    dir.write("in.txt", input);
    const std::string command = std::string(test::kHeadlessTool) + " --store " + path("store") + " --input " +
                                path("in.txt") + " --trace " + path("trace.jsonl") + " " + path(story) +
                                " >/dev/null 2>" + path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readText(dir.path() / "err.txt");
    return test::traceEvents(test::readText(dir.path() / "trace.jsonl"));
  }

  // The number of click waits begun before each skip event, with its state: "3:off".
  static std::vector<std::string> skipsByPage(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> skips;
    int waits = 0;
    for (const nlohmann::json& e : lines) {
      if (e["ev"] == "clickwait") ++waits;
      if (e["ev"] == "skip") skips.push_back(std::to_string(waits) + (e["on"] == true ? ":on" : ":off"));
    }
    return skips;
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string errors() const { return test::readText(dir.path() / "err.txt"); }
  test::TempDir dir;
};

TEST_F(SkipReadPages, ASecondRunSkipsToTheFirstPageNotReadInTheFirst) {
  // The first run reads three pages and quits at the third's click wait.
  play("click\nclick\nsleep 500\nclose\nok\n");
  // The second: Tab at once; the skip passes pages 1 to 3 and stops at 4, which waits.
  const auto lines = play("key Tab\nsleep 2000\nclick\n");
  EXPECT_EQ(skipsByPage(lines), (std::vector<std::string>{"0:on", "4:off"}));
  uint32_t fourth = 0, fifth = 0;
  int waits = 0;
  for (const nlohmann::json& e : lines) {
    if (e["ev"] != "clickwait") continue;
    if (++waits == 4) fourth = e["t"];
    if (waits == 5) fifth = e["t"];
  }
  EXPECT_LT(fourth, 300u) << "three pages passed quickly";
  EXPECT_GE(fifth, 2000u) << "the new page held its click wait";

  // Every page is read now: Tab passes them all. Another story has its own list.
  EXPECT_EQ(skipsByPage(play("key Tab\n")), (std::vector<std::string>{"0:on"}));
  fs::create_directories(dir.path() / "other");
  fs::copy_file(dir.path() / "story/seen0.snr", dir.path() / "other/seen0.snr");
  EXPECT_EQ(skipsByPage(play("key Tab\n", "other")), (std::vector<std::string>{"0:on", "1:off"}));
}

TEST_F(SkipReadPages, AStoreThatCannotBeWrittenCostsOnlyTheSkipWithOneWarning) {
  dir.write("store/rinkaden/read", std::string("not a folder"));
  play("click\nclick\nclose\nok\n");
  const std::string warned = errors();
  EXPECT_EQ(warned.find("not remembered"), warned.rfind("not remembered")) << warned;
  EXPECT_NE(warned.find("not remembered"), std::string::npos) << warned;
  // Within the run the pages read still count; the next run knows none.
  EXPECT_EQ(skipsByPage(play("key Tab\n")), (std::vector<std::string>{"0:on", "1:off"}));
  EXPECT_EQ(test::readText(dir.path() / "store/rinkaden/read"), "not a folder");
}

}  // namespace
}  // namespace rk
