// The File menu's SAVE and LOAD items say what each slot holds, read again
// each time the menu opens, through rinkaden-headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/menu_ids.hpp"
#include "save/save_record.hpp"
#include "shell/slot_menu_texts.hpp"
#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

std::vector<uint8_t> recordNaming(const char* scenario) {
  std::vector<uint8_t> record(kSaveRecordSize, 0);
  std::memcpy(&record[kSaveScenarioNameOffset], scenario, std::strlen(scenario));
  return record;
}

TEST(SlotMenuTexts, SayWhatTheSlotHolds) {
  const std::vector<uint8_t> good = recordNaming("seen2.snr");
  const std::vector<uint8_t> ampersand = recordNaming("a&b.snr");
  const std::vector<uint8_t> unnamed = recordNaming("");
  const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 13;
  noon.tm_hour = 12;
  noon.tm_min = 5;
  noon.tm_isdst = -1;
  const int64_t saved = int64_t(std::mktime(&noon));  // local time, as the menu shows it
  struct Case {
    const char* name;
    StoreStatus status;
    int64_t modified;
    std::span<const uint8_t> record;
    std::string expected;
  };
  const Case cases[] = {
      {"a save", StoreStatus::Ok, saved, good, "FILE_3  2026-12-13 12:05  seen2.snr"},
      {"a '&' is shown", StoreStatus::Ok, saved, ampersand, "FILE_3  2026-12-13 12:05  a&&b.snr"},
      {"no slot", StoreStatus::NotFound, 0, {}, "FILE_3  (empty)"},
      {"a record cut short", StoreStatus::Ok, saved, cut, "FILE_3  (cannot be loaded)"},
      {"no scenario name", StoreStatus::Ok, saved, unnamed, "FILE_3  (cannot be loaded)"},
      {"too large", StoreStatus::TooLarge, saved, {}, "FILE_3  (cannot be loaded)"},
      {"unreadable", StoreStatus::Failed, 0, {}, "FILE_3  (cannot be loaded)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slotMenuText(3, c.status, c.modified, c.record), c.expected);
  }
}

class SlotMenu : public ::testing::Test {
 protected:
  // Plays a two-page story with this input and the shared store; the menu
  // texts traced, each as a list of (id, text) in order.
  std::vector<std::pair<uint32_t, std::string>> play(const std::string& input) {
    dir.write("in.txt", input);
    const std::string command = std::string(test::kHeadlessTool) + " --store " + path("store") + " --input " +
                                path("in.txt") + " --trace " + path("trace.jsonl") + " " + path("game") +
                                " >/dev/null 2>" + path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readText(dir.path() / "err.txt");
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (const nlohmann::json& e : test::traceEvents(test::readText(dir.path() / "trace.jsonl"), "menu"))
      if (e.contains("text")) texts.emplace_back(e["id"], e["text"]);
    return texts;
  }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  test::TempDir dir;
};

TEST_F(SlotMenu, ItemsAreRefreshedWhenTheMenuOpens) {
  dir.write("game/seen0.snr", Scenario().winSet(16, 360, 40, 4).text("one").waitClick().text("two").waitClick().end().bytes());
  dir.write("store/vask/Rinkaden/data7", std::string("junk"));
  // Save in slot 2 at the first page, then open the menu again on the second.
  const auto texts = play("sleep 100\nmenu save 2\nok\nclick\nsleep 100\nmenu speed fast\n");
  const std::regex savedNow("FILE_2  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d  seen0\\.snr");

  std::map<uint32_t, std::string> first, second;
  size_t i = 0;
  for (; i < texts.size() && i < 14; ++i) first[texts[i].first] = texts[i].second;
  for (; i < texts.size(); ++i) second[texts[i].first] = texts[i].second;
  // The first opening: every item gets its text, the same for SAVE and LOAD.
  ASSERT_EQ(first.size(), 14u);
  for (int slot = 0; slot < 7; ++slot) {
    SCOPED_TRACE(slot + 1);
    const std::string expected = "FILE_" + std::to_string(slot + 1) + (slot == 6 ? "  (cannot be loaded)" : "  (empty)");
    EXPECT_EQ(first[kCmdSaveSlot[slot]], expected);
    EXPECT_EQ(first[kCmdLoadSlot[slot]], expected);
  }
  // The second: only slot 2 changed, in both menus.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(std::regex_match(second[kCmdSaveSlot[1]], savedNow)) << second[kCmdSaveSlot[1]];
  EXPECT_EQ(second[kCmdLoadSlot[1]], second[kCmdSaveSlot[1]]);

  // A later run shows the save when its menu first opens; the record is unchanged.
  const auto later = play("sleep 100\nmenu speed fast\n");
  ASSERT_EQ(later.size(), 14u);
  EXPECT_TRUE(std::regex_match(later[2].second, savedNow)) << later[2].second;
  EXPECT_EQ(fs::file_size(dir.path() / "store/vask/Rinkaden/data2"), kSaveRecordSize);
}

}  // namespace
}  // namespace rk
