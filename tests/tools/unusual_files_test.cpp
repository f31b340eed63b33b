// Story files that are no plain files (a named pipe, a folder, a device), a
// file far too large to read, and names that leave the story folder: played
// by rinkaden-headless, each run ends at once with the loader's message.
// Every run goes through `timeout`, so a hang fails its case instead of
// blocking the suite.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/menu_ids.hpp"
#include "save/save_record.hpp"
#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

// A run takes a fraction of a second; one that is still going after this hangs.
constexpr int kHangSeconds = 60;

class UnusualStoryFiles : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(game()); }

  fs::path game() const { return dir.path() / "game"; }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  // Plays the game folder; the exit status (-1 when killed, 124 when it hung).
  int play(const std::string& input = "") {
    dir.write("in.txt", input);
    return run(std::string(test::kHeadlessTool) + " --input " + path("in.txt") + " --trace " +
               path("trace.jsonl") + " --store " + path("store") + " " + game().string());
  }

  // Runs a shell command line; its standard error goes to err.txt, its
  // standard output to `out` (when given).
  int run(const std::string& command, const std::string& out = "") {
    const std::string line = "timeout " + std::to_string(kHangSeconds) + " env " + command + " >" +
                             (out.empty() ? std::string("/dev/null") : path(out)) + " 2>" +
                             path("err.txt") + " </dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : test::traceEvents(test::readText(path("trace.jsonl"))))
      if (e.value("ev", "") == ev) found.push_back(e);
    return found;
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const nlohmann::json& box : events("msgbox")) texts.push_back(box["text"]);
    return texts;
  }

  test::TempDir dir;
};

std::vector<uint8_t> smallPicture() {
  tools::BmpPicture picture;
  picture.width = 4;
  picture.height = 2;
  picture.colors.assign(2, {10, 20, 30});
  picture.indices.assign(8, 1);
  return tools::writeBmp(picture);
}

std::vector<uint8_t> shortPiece() {
  return tools::writeWavPcm(tools::makeTone(800, 1, 8000, 440), 1, 8000, 16);
}

// Puts something that is not a plain file of a sensible size at path.
enum class Kind { NamedPipe, Folder, Device, HugeSparseFile };

void makeUnusualFile(Kind kind, const fs::path& path) {
  switch (kind) {
    case Kind::NamedPipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Kind::Folder: fs::create_directories(path); break;
    case Kind::Device: fs::create_symlink("/dev/zero", path); break;
    case Kind::HugeSparseFile:
      // 16 GB of holes: no disk taken, but more than any kind of file may be.
      std::ofstream(path).close();
      fs::resize_file(path, uint64_t(16) << 30);
      break;
  }
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::NamedPipe: return "named pipe";
    case Kind::Folder: return "folder";
    case Kind::Device: return "device";
    case Kind::HugeSparseFile: return "16 GB sparse file";
  }
  return "";
}

TEST_F(UnusualStoryFiles, AreRefusedAtOnceWithTheLoadersMessage) {
  struct Role {
    const char* file;        // what the unusual file stands in for
    Scenario story;          // seen0.snr, unless the role is seen0.snr itself
    const char* message;     // the box that must come
    int status;              // 4 when the engine stops on it
  };
  const Role roles[] = {
      {"seen0.snr", Scenario(), "mesk don't open! seen0.snr", 4},
      {"seen1.snr", Scenario().jump("seen1.snr").end(), "snr file don't open seen1.snr", 4},
      {"bg.bmp", Scenario().bgShow(0, 0, "bg.bmp", 0).end(), "file not open! LoadDIB bg.bmp", 0},
      {"palette.pal", Scenario().end(), "file not open! LoadDIB palette.pal", 0},
      {"bgm.wav", Scenario().musicLoop("bgm.wav").end(), "指定された音楽ファイルが見つかりません。", 0},
  };
  for (Kind kind : {Kind::NamedPipe, Kind::Folder, Kind::Device, Kind::HugeSparseFile}) {
    for (const Role& role : roles) {
      SCOPED_TRACE(std::string(kindName(kind)) + " as " + role.file);
      fs::remove_all(game());
      fs::create_directories(game());
      if (std::string(role.file) != "seen0.snr") dir.write("game/seen0.snr", role.story.bytes());
      if (std::string(role.file) != "palette.pal") dir.write("game/palette.pal", smallPicture());
      makeUnusualFile(kind, game() / role.file);

      EXPECT_EQ(play(), role.status);
      const std::vector<std::string> texts = boxTexts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), role.message), texts.end())
          << nlohmann::json(texts).dump();
    }
  }
}

// Names written in a scenario that reach outside the story folder are not
// opened, though a file is there.
TEST_F(UnusualStoryFiles, NamesLeavingTheStoryFolderAreNotOpened) {
  dir.write("o.snr", Scenario().flagSet(7, '=', 1).end().bytes());
  dir.write("out.bmp", smallPicture());
  dir.write("out.wav", shortPiece());
  fs::create_directories(game() / "b");
  dir.write("game/palette.pal", smallPicture());
  const std::string outsidePicture = path("out.bmp");
  struct Case {
    Scenario story;
    std::string message;
    int status;
  };
  const Case cases[] = {
      {Scenario().jump("b\\..\\..\\o.snr").end(), "snr file don't open b\\..\\..\\o.snr", 4},
      {Scenario().jump("b/../../o.snr").end(), "snr file don't open b/../../o.snr", 4},
      {Scenario().bgShow(0, 0, outsidePicture, 0).end(), "file not open! LoadDIB " + outsidePicture, 0},
      {Scenario().bgShow(0, 0, "..\\out.bmp", 0).end(), "file not open! LoadDIB ..\\out.bmp", 0},
      {Scenario().musicLoop("..\\out.wav").end(), "指定された音楽ファイルが見つかりません。", 0},
      {Scenario().musicLoop("/dev/zero").end(), "指定された音楽ファイルが見つかりません。", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dir.write("game/seen0.snr", c.story.bytes());
    EXPECT_EQ(play(), c.status);
    const std::vector<std::string> texts = boxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end())
        << nlohmann::json(texts).dump();
    const std::vector<nlohmann::json> ends = events("end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["flags"][7], 0);  // o.snr never ran
    for (const nlohmann::json& audio : events("audio"))
      if (audio["op"] == "open") {
        EXPECT_TRUE(audio.contains("error")) << audio;
      }
  }
}

// A save record is outside data too: a scenario name that leaves the folder
// is not opened on load (the load is refused and the game goes on), nor is a
// music name that is a named pipe.
TEST_F(UnusualStoryFiles, ASavedNameIsCheckedAsAScenariosIs) {
  dir.write("o.snr", Scenario().flagSet(7, '=', 1).end().bytes());
  dir.write("game/palette.pal", smallPicture());
  dir.write("game/seen0.snr", Scenario().waitClick().end().bytes());
  ASSERT_EQ(mkfifo((game() / "pipe.wav").c_str(), 0600), 0);
  struct Case {
    const char* scenario;
    const char* music;
    int status;
  };
  fs::create_directories(game() / "b");
  for (const Case& c : {Case{"b\\..\\..\\o.snr", "", 0}, Case{"seen0.snr", "pipe.wav", 0}}) {
    SCOPED_TRACE(std::string(c.scenario) + " with music " + c.music);
    std::vector<uint8_t> record(kSaveRecordSize, 0);
    std::copy_n(c.scenario, std::strlen(c.scenario), record.begin() + kSaveScenarioNameOffset);
    std::copy_n(c.music, std::strlen(c.music), record.begin() + kSaveMusicNameOffset);
    dir.write("store/vask/Rinkaden/data1", record);

    EXPECT_EQ(play("sleep 20\nmenu " + std::to_string(kCmdLoadSlot[0]) + "\nok\n"), c.status);
    const std::vector<nlohmann::json> ends = events("end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["flags"][7], 0);  // o.snr never ran
    EXPECT_EQ(events("store").size(), 1u);  // the slot was read
    bool musicRefused = false;
    for (const nlohmann::json& audio : events("audio"))
      if (audio["op"] == "open") {
        EXPECT_TRUE(audio.contains("error")) << audio;
        musicRefused = true;
      }
    EXPECT_EQ(musicRefused, *c.music != '\0');
  }
}

// The tools' own inputs: each refuses what is not a plain file of a sensible
// size with a line that names the file and the cause, and its usual status.
TEST_F(UnusualStoryFiles, ToolsRefuseTheirInputsWithTheFileAndTheCause) {
  const std::string snrtool = RINKADEN_BINARY_DIR "/tools/snrtool/snrtool";
  const std::string importer = RINKADEN_BINARY_DIR "/tools/import_saves/rinkaden-import-saves";
  struct Tool {
    std::string prefix;  // the command up to the file
    std::string suffix;  // after it
    const char* name;    // how the tool signs its messages
    int status;
  };
  const Tool tools[] = {
      {std::string(test::kHeadlessTool) + " --input", game().string(), "rinkaden-headless", 2},
      {snrtool + " dis", "", "snrtool", 2},
      {snrtool + " lint", "", "snrtool", 2},
      {importer, "--store " + path("store"), "rinkaden-import-saves", 1},
  };
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::NamedPipe, "is a named pipe, not a file"},
      {Kind::Folder, "is a folder, not a file"},
      {Kind::Device, "is a device, not a file"},
      {Kind::HugeSparseFile, "is too large (17179869184 bytes"},
  };
  dir.write("game/seen0.snr", Scenario().end().bytes());
  for (const auto& [kind, cause] : kinds) {
    const fs::path input = dir.path() / "input";
    fs::remove_all(input);
    makeUnusualFile(kind, input);
    for (const Tool& tool : tools) {
      // snrtool lint takes a folder for a whole story.
      if (kind == Kind::Folder && tool.prefix == snrtool + " lint") continue;
      SCOPED_TRACE(tool.prefix + " with a " + kindName(kind));
      EXPECT_EQ(run(tool.prefix + " " + input.string() + " " + tool.suffix), tool.status);
      const std::string errors = test::readText(path("err.txt"));
      EXPECT_EQ(errors.rfind(std::string(tool.name) + ": " + input.string() + ": " + cause, 0), 0u)
          << errors;
    }
  }
}

// What a tool reads of the story besides the file it was given: a scenario
// of a story folder, an overlay that lint measures.
TEST_F(UnusualStoryFiles, LintReadsNoUnusualFileOfTheStory) {
  const std::string snrtool = RINKADEN_BINARY_DIR "/tools/snrtool/snrtool";
  dir.write("game/seen0.snr", Scenario().winSet(0, 0, 80, 30).jump("seen1.snr").end().bytes());
  makeUnusualFile(Kind::HugeSparseFile, game() / "seen1.snr");
  EXPECT_EQ(run(snrtool + " lint " + game().string()), 2);
  EXPECT_NE(test::readText(path("err.txt")).find((game() / "seen1.snr").string() + ": is too large"),
            std::string::npos)
      << test::readText(path("err.txt"));

  fs::remove(game() / "seen1.snr");
  ASSERT_EQ(mkfifo((game() / "nuki.bmp").c_str(), 0600), 0);
  dir.write("game/seen0.snr",
            Scenario().command(6).integer(600).integer(0).name("nuki.bmp").end().bytes());
  EXPECT_EQ(run(snrtool + " lint " + (game() / "seen0.snr").string(), "out.txt"), 1);
  EXPECT_NE(test::readText(path("out.txt")).find("@NukiShow names \"nuki.bmp\", but there is no such file"),
            std::string::npos)
      << test::readText(path("out.txt"));
}

// The text log is written, not read, but a named pipe or a device under its
// name must not hold the game up either: one warning, and the game plays.
TEST_F(UnusualStoryFiles, ATextLogThatIsNoFileIsOneWarning) {
  dir.write("game/seen0.snr", Scenario().winSet(16, 360, 8, 4).text("ab").waitClick().end().bytes());
  for (Kind kind : {Kind::NamedPipe, Kind::Device}) {
    SCOPED_TRACE(kindName(kind));
    const fs::path log = dir.path() / "log";
    fs::remove_all(log);
    makeUnusualFile(kind, log);
    EXPECT_EQ(run("RINKADEN_TEXT_LOG=" + log.string() + " " + test::kHeadlessTool + " " +
                  game().string()),
              0);
    const std::string errors = test::readText(path("err.txt"));
    EXPECT_NE(errors.find("cannot open the text log " + log.string() + ": is a"), std::string::npos)
        << errors;
  }
}

}  // namespace
}  // namespace rk
