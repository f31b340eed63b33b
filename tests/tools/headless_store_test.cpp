// rinkaden-headless and its store folder: slots that cannot be loaded, played
// through the program as a player meets them, and the temporary store of a
// run that is stopped by a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_tool.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

// Size in bytes of one save record; the load cases expect refusals for sizes on either side of it
// (2087 and 2089) and name 2088 in the message.
constexpr size_t kRecordSize = 2088;
// Offset of the scenario name; savedGame clears 40 bytes from here, so this 20-byte field and the
// music field at 2068 both end at the record's last byte (2048 + 40 = 2088).
constexpr size_t kScenarioName = 2048;
constexpr size_t kMusicName = 2068;

// A record of another game: every flag 0x7f7f7f7f, and the names given.
std::vector<uint8_t> savedGame(const char* scenario, const char* music = "") {
  // Every byte is 0x7f, so each 4-byte flag reads 0x7f7f7f7f, which the good load later finds in
  // flag 0.
  std::vector<uint8_t> bytes(kRecordSize, 0x7f);
  // The copies below write no terminator, so clearing both name fields first is what ends each
  // name; a name must stay under 20 bytes to keep a NUL inside its field.
  std::memset(&bytes[kScenarioName], 0, 40);
  std::memcpy(&bytes[kScenarioName], scenario, std::strlen(scenario));
  std::memcpy(&bytes[kMusicName], music, std::strlen(music));
  return bytes;
}

// The game in play sets flags 1 and 2 around the click wait where the player
// chooses LOAD FILE_1; seen2.snr is a scenario that a good slot names.
struct LoadRun {
  test::TempDir dir;
  // The slots folder under the --store folder, where this run's LOAD FILE_1 reads data1.
  fs::path slots() const { return dir.path() / "store" / "vask" / "Rinkaden"; }

  // seen0 sets flag 1 to 7, waits for a click, then sets flag 2 to 9; seen2 sets flag 3 to 1. The
  // end flags therefore tell a refused load (seen0, flags 7 and 9, flag 3 zero) from a done one
  // (seen2, flag 3 one).
  LoadRun() {
    dir.write("game/seen0.snr", Scenario().flagSet(1, '=', 7).waitClick().flagSet(2, '=', 9).end().bytes());
    dir.write("game/seen2.snr", Scenario().flagSet(3, '=', 1).end().bytes());
    dir.write("load.txt", std::string("sleep 20\nmenu 40006\nok\n"));  // LOAD FILE_1
    // Made up front so each case's prepare can put a file, folder, pipe or link at data1.
    fs::create_directories(slots());
  }
  // Always slot data1, the one LOAD FILE_1 reads; an empty vector leaves a 0-byte file.
  void writeSlot(const std::vector<uint8_t>& bytes) const {
    std::ofstream(slots() / "data1", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  int run() const {
    const std::string command = std::string(test::kHeadlessTool) + " --input " + (dir.path() / "load.txt").string() +
                                " --trace " + (dir.path() / "trace.jsonl").string() + " --store " +
                                (dir.path() / "store").string() + " " + (dir.path() / "game").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, which fails the checks for status 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> found;
    // value("ev", "") lets trace lines without an "ev" field pass as not matching rather than
    // throwing.
    for (const nlohmann::json& e : test::traceEvents(test::readText(dir.path() / "trace.jsonl")))
      if (e.value("ev", "") == ev) found.push_back(e);
    return found;
  }
};

TEST(HeadlessStore, SlotThatCannotBeLoadedIsExplainedAndTheGameGoesOn) {
  // Those that end in a newline are compared as a start, with the detail (size, path or reason)
  // after it; broken has no newline and is compared as the whole text.
  const std::string wrongSize = "セーブデータの大きさが正しくないため、ロードできませんでした。\n";
  const std::string unreadable = "セーブデータを読み込めないため、ロードできませんでした。\n";
  const std::string broken = "セーブデータが壊れているため、ロードできませんでした。";
  const std::string outside = "セーブデータがゲームのフォルダの外を指しているため、ロードできませんでした。\n";
  const std::string missing = "セーブデータのシナリオファイルを開けないため、ロードできませんでした。\n";

  // A record that loads: seen2.snr exists in the game folder and the music path stays inside it.
  const std::vector<uint8_t> good = savedGame("seen2.snr", "bgm\\01.wav");
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> unended = good;
  // Twenty 'a' bytes fill the whole scenario field, so the name has no NUL before the music field.
  std::memset(&unended[kScenarioName], 'a', 20);

  struct Case {
    const char* what;
    std::function<bool(const LoadRun&)> prepare;  // false: cannot be staged here
    std::string says;                             // the whole text, or its start
    std::string reason = {};                      // then this somewhere after it
  };
  const Case cases[] = {
      {"0 bytes", [](const LoadRun& r) { return r.writeSlot({}), true; }, wrongSize + "0バイトです（正しくは2088バイト）"},
      {"100 bytes", [](const LoadRun& r) { return r.writeSlot(std::vector<uint8_t>(100, 0x7f)), true; },
       wrongSize + "100バイトです（正しくは2088バイト）"},
      {"2087 bytes", [&](const LoadRun& r) { return r.writeSlot({good.begin(), good.end() - 1}), true; },
       wrongSize + "2087バイトです（正しくは2088バイト）"},
      {"2089 bytes", [&](const LoadRun& r) { return r.writeSlot(longer), true; },
       wrongSize + "2089バイトです（正しくは2088バイト）"},
      {"name without its end", [&](const LoadRun& r) { return r.writeSlot(unended), true; }, broken},
      {"zeroed", [](const LoadRun& r) { return r.writeSlot(std::vector<uint8_t>(kRecordSize)), true; }, broken},
      {"absolute scenario", [](const LoadRun& r) { return r.writeSlot(savedGame("/tmp/seen2.snr")), true; },
       outside + "/tmp/seen2.snr"},
      {"scenario above the story", [](const LoadRun& r) { return r.writeSlot(savedGame("..\\game\\seen2.snr")), true; },
       outside + "..\\game\\seen2.snr"},
      {"music above the story", [](const LoadRun& r) { return r.writeSlot(savedGame("seen2.snr", "../a.wav")), true; },
       outside + "../a.wav"},
      {"scenario missing", [](const LoadRun& r) { return r.writeSlot(savedGame("seen9.snr")), true; },
       missing + "seen9.snr"},
      {"a folder", [](const LoadRun& r) { return fs::create_directory(r.slots() / "data1"); },
       unreadable, "data1: is a folder, not a file"},
      {"a named pipe", [](const LoadRun& r) { return ::mkfifo((r.slots() / "data1").c_str(), 0600) == 0; },
       unreadable, "data1: is a named pipe, not a file"},
      {"a link", [&](const LoadRun& r) {
         // The slot's bytes are good, moved elsewhere and reached through a symbolic link, so only
         // the link itself can cause the refusal.
         r.writeSlot(good);
         fs::rename(r.slots() / "data1", r.dir.path() / "elsewhere");
         fs::create_symlink(r.dir.path() / "elsewhere", r.slots() / "data1");
         return true;
       },
       unreadable, "data1: is a symbolic link"},
      {"unreadable", [&](const LoadRun& r) {
         r.writeSlot(good);
         // A root user reads a file with no permissions, so the case is skipped there.
         return ::chmod((r.slots() / "data1").c_str(), 0) == 0 && ::geteuid() != 0;  // root reads anyway
       },
       unreadable, "Permission denied"},
      {"store folder others can write", [&](const LoadRun& r) {
         r.writeSlot(good);
         // Same good bytes, in a store folder writable by all, so the folder's mode alone must
         // cause the refusal.
         return ::chmod(r.slots().c_str(), 0777) == 0;
       },
       unreadable, "other users can write in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new LoadRun per case, so each gets its own temporary folder and slot.
    LoadRun game;
    if (!c.prepare(game)) {
      std::cout << "[ SKIPPED  ] " << c.what << ": cannot be staged here\n";
      continue;
    }
    // A refused load is not an error stop, so the run still ends with status 0 rather than 4.
    EXPECT_EQ(game.run(), 0);
    // The game in play went on where it was, its flags its own.
    const std::vector<nlohmann::json> ends = game.events("end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["scenario"], "seen0.snr");
    // Flags 0 and 3 still zero and 1 and 2 set by seen0 show that nothing of the refused record
    // reached the game.
    EXPECT_EQ(ends[0]["flags"][0], 0);
    EXPECT_EQ(ends[0]["flags"][1], 7);
    EXPECT_EQ(ends[0]["flags"][2], 9);
    EXPECT_EQ(ends[0]["flags"][3], 0);

    std::vector<std::string> told;
    for (const nlohmann::json& box : game.events("msgbox"))
      if (box["type"] == 0x40 && box["text"] != "シナリオ終端まで処理をしました。") told.push_back(box["text"]);
    EXPECT_EQ(told.size(), 1u);
    // An empty text when no box came, so the checks below fail instead of indexing an empty
    // vector.
    const std::string text = told.empty() ? "" : told[0];
    if (c.reason.empty()) {
      EXPECT_EQ(text, c.says);
    } else {
      // rfind from 0 checks that text starts with says; find from says.size() checks that reason
      // comes after it.
      EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
      EXPECT_NE(text.find(c.reason, c.says.size()), std::string::npos) << text;
    }
    // One click wait: the game went on inside the same wait rather than entering another.
    EXPECT_EQ(game.events("clickwait").size(), 1u);
  }

  // And a good slot, through the same run, loads.
  LoadRun game;
  game.writeSlot(good);
  ASSERT_EQ(game.run(), 0);
  const nlohmann::json end = game.events("end").at(0);
  EXPECT_EQ(end["scenario"], "seen2.snr");
  // Flag 0 comes from the record's 0x7f bytes and flag 3 from seen2 itself, so the record was both
  // read and played.
  EXPECT_EQ(end["flags"][0], 0x7f7f7f7f);
  EXPECT_EQ(end["flags"][3], 1);
}

// A run without --store keeps its slots in a temporary folder; SIGTERM or
// SIGINT (a test harness's timeout, Ctrl+C) must not leave it behind.
TEST(HeadlessStore, SignalRemovesTheTemporaryStore) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    test::TempDir dir;
    // Passed as TMPDIR so the tool's temporary store is made inside it and the test can check
    // afterwards that nothing is left.
    const fs::path temporary = dir.path() / "tmp";
    fs::create_directories(temporary);
    // Saves into slot 1, then waits in a loop for far longer than the test runs.
    dir.write("game/seen0.snr", Scenario().label(1).wait(10).jump("L1").end().bytes());
    dir.write("save.txt", std::string("sleep 20\nmenu 40003\nok\n"));  // SAVE FILE_1

    // The environment is copied without any TMPDIR entry and this one is added; tmpdir must
    // outlive the spawn, because env holds its c_str().
    const std::string tmpdir = "TMPDIR=" + temporary.string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(tmpdir.c_str()));
    env.push_back(nullptr);
    const std::string input = (dir.path() / "save.txt").string();
    const std::string game = (dir.path() / "game").string();
    // A virtual time limit so high that only the signal ends the run.
    const char* argv[] = {test::kHeadlessTool, "--input", input.c_str(), "--limit", "100000000000",
                          game.c_str(), nullptr};
    pid_t pid = -1;
    // posix_spawn rather than system, so pid is the tool itself and the signal does not go to a
    // shell.
    ASSERT_EQ(posix_spawn(&pid, test::kHeadlessTool, nullptr, nullptr, const_cast<char**>(argv), env.data()), 0);

    // Until the save is in the temporary store.
    bool saved = false;
    int status = 0;
    // Polls at most 1000 times, 10 ms apart, while the child still runs (WNOHANG returns 0); every
    // entry is searched, since the store's folder name is chosen by the tool.
    for (int tries = 0; tries < 1000 && !saved && ::waitpid(pid, &status, WNOHANG) == 0; ++tries) {
      for (const auto& entry : fs::directory_iterator(temporary))
        saved = saved || fs::exists(entry.path() / "vask" / "Rinkaden" / "data1");
      if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(saved);
    ::kill(pid, signal);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The tool must die of the signal itself, not exit with a status, after removing its store.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(fs::is_empty(temporary));
  }
}

}  // namespace
}  // namespace rk
