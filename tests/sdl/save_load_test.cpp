// Saving and loading in the real game on an X display, with real keys through
// the menu bar and real files in the player's data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/game_process.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SaveLoadOnTheDesktop, SavesThroughTheMenuAndLoadsAnotherSlot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir dir, runtime;
  const fs::path story = dir.path() / "story";
  const fs::path data = dir.path() / "data";
  // seen0 waits for clicks for ever; seen1 ends the story at once.
  test::writeStoryFolder(story, test::TextWindow{},
                         test::Scenario().label(1).waitClick().jump("L1").end().bytes());
  std::ofstream(story / "seen1.snr", std::ios::binary) << test::Scenario().end().str();
  // Slot 2 holds a game saved in seen1.snr.
  std::vector<uint8_t> record(2088, 0);
  std::memcpy(&record[2048], "seen1.snr", 10);
  const fs::path slots = data / "vask" / "Rinkaden";
  fs::create_directories(slots);
  std::ofstream(slots / "data2", std::ios::binary).write(reinterpret_cast<const char*>(record.data()), 2088);

  test::GameProcess game(RINKADEN_GAME_PROGRAM, story,
                         {"XDG_RUNTIME_DIR=" + runtime.path().string(), "XDG_DATA_HOME=" + data.string()});
  ASSERT_TRUE(game.started());
  auto waitFor = [](const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return done();
  };
  ASSERT_TRUE(waitFor([] { return xdotool("search --onlyvisible --name '^Rinkaden$' > /dev/null"); }, 10s));
  std::this_thread::sleep_for(500ms);
  // Keys go where the pointer is (no window manager): over the window first.
  ASSERT_TRUE(xdotool("mousemove --sync 320 300"));

  // File, SAVE, FILE_1, then OK in the confirmation.
  ASSERT_TRUE(xdotool("key alt+f"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool("key Right Return"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool("key Return"));
  ASSERT_TRUE(waitFor([&] { return fs::exists(slots / "data1"); }, 10s));
  const std::vector<uint8_t> saved = readFile(slots / "data1");
  ASSERT_EQ(saved.size(), 2088u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[2048])), "seen0.snr");

  // File, LOAD, FILE_2, OK: the game goes on in seen1.snr, which ends the story.
  ASSERT_TRUE(xdotool("key alt+f"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool("key Down Right Down Return"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool("key Return"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(xdotool("key Return"));  // the end-of-story notice
  EXPECT_EQ(game.waitForExit(10s), 0);
}

}  // namespace
}  // namespace rk
