// The demo story as the build makes it: it shows every command of the
// scenario format and plays from its first page to the staff roll on the
// headless player, along either branch of its choice, with no error box.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/command_table.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/scenario_pieces.hpp"
#include "tools/snrtool/story_linter.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;

const fs::path kStory = RINKADEN_BINARY_DIR "/demo/story";
const char* const kHeadless = RINKADEN_BINARY_DIR "/tools/headless/rinkaden-headless";
constexpr int kStopIcon = 0x10, kExclamationIcon = 0x30, kInformationIcon = 0x40;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DemoStory, UsesEveryCommandEffectAndReveal) {
  std::set<int> commands, effects, reveals;
  for (const fs::path& file : snr::scenarioFilesIn(kStory)) {
    const std::string bytes = readBytes(file);
    for (const snr::Piece& piece : snr::readScenario(bytes)) {
      if (piece.kind != snr::PieceKind::Command) continue;
      commands.insert(piece.command);
      if (piece.command == *snr::findCommand("BgShow") || piece.command == *snr::findCommand("EventShow"))
        effects.insert(piece.fields[3].integer);
      if (piece.command == *snr::findCommand("ScreenShow")) reveals.insert(piece.fields[0].integer);
    }
  }
  for (int number = 0; number < kCommandCount; ++number)
    EXPECT_TRUE(commands.contains(number)) << "unused: " << kCommandTable[number].name;
  EXPECT_EQ(effects, (std::set<int>{0, 2, 4, 6, 8}));  // draw, and the four pans
  EXPECT_EQ(reveals, (std::set<int>{0, 1, 2, 3}));
}

TEST(DemoStory, LintsClean) { EXPECT_TRUE(snr::lintStoryFolder(kStory).empty()); }

TEST(DemoStory, PlaysToTheStaffRollAlongEachBranch) {
  for (const int option : {1, 2}) {
    SCOPED_TRACE("option " + std::to_string(option));
    test::TempDir dir;
    dir.write("input.txt", "choose " + std::to_string(option) + "\n");
    const fs::path trace = dir.path() / "trace.jsonl";
    const std::string command = std::string(kHeadless) + " --input " + (dir.path() / "input.txt").string() +
                                " --trace " + trace.string() + " " + kStory.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);  // ended before the virtual time limit

    std::vector<nlohmann::json> boxes;
    nlohmann::json chosen, end;
    std::istringstream lines(readBytes(trace));
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json event = nlohmann::json::parse(line);
      if (event["ev"] == "msgbox") boxes.push_back(event);
      if (event["ev"] == "chosen") chosen = event;
      if (event["ev"] == "end") end = event;
    }
    for (const nlohmann::json& box : boxes) {
      EXPECT_NE(box["type"], kStopIcon) << box;
      EXPECT_NE(box["type"], kExclamationIcon) << box;
    }
    EXPECT_EQ(chosen["index"], option);
    // The staff roll starts the first scenario again, which sees the story
    // read to its end and reaches the end of the scenario.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()["type"], kInformationIcon);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["result"], 1);
    EXPECT_EQ(end["scenario"], "seen0.snr");
    EXPECT_EQ(end["flags"][255], 1);
    const int lantern = end["flags"][1];  // which lantern lit up: its event picture was shown
    ASSERT_GE(lantern, 1);
    ASSERT_LE(lantern, 3);
    EXPECT_EQ(end["eventSeen"][lantern], 1);
  }
}

}  // namespace
}  // namespace rk
