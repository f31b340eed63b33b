// The game program on a real X display: one copy at a time, the second one
// saying so, and a story folder without "seen0.snr" shows the engine's stop
// message, says why on stderr and ends with 1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/close_box.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool windowNamed(const std::string& name) {
  return std::system(("xdotool search --onlyvisible --name '^" + name + "$' > /dev/null").c_str()) == 0;
}

TEST(GameProgram, SecondCopySaysSoAndAMissingStoryIsReported) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime, errors;
  const std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.path().string()};

  test::GameProcess first(RINKADEN_GAME_PROGRAM, story.path(), environment, errors.path() / "first");
  ASSERT_TRUE(first.started());
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!windowNamed("Rinkaden") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(windowNamed("Rinkaden"));

  test::GameProcess second(RINKADEN_GAME_PROGRAM, story.path(), environment, errors.path() / "second");
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.waitForExit(5s), 0);
  EXPECT_NE(readText(errors.path() / "second").find("a copy of the game is already running"),
            std::string::npos);

  // The first copy waits in its stop message ("mesk don't open! seen0.snr"); Enter answers it.
  std::this_thread::sleep_for(500ms);
  // The key goes where the pointer is (no window manager): over the window first.
  ASSERT_EQ(std::system("xdotool mousemove --sync 512 384 && xdotool key Return"), 0);
  EXPECT_EQ(first.waitForExit(10s), 1);
  EXPECT_NE(readText(errors.path() / "first").find("rinkaden: seen0.snr: there is no such file"),
            std::string::npos);
}

// "@Label 1 @Jump L1" never waits; the window still answers its close box.
TEST(GameProgram, AStoryThatNeverWaitsStillAnswersTheCloseBox) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir dir;
  const test::TextWindow text;
  test::writeStoryFolder(dir.path(), text,
                         test::Scenario().winSet(text.x, text.y, text.columns, text.rows).label(1).jump("L1").end().bytes());
  test::GameProcess game(RINKADEN_GAME_PROGRAM, dir.path(),
                         {"XDG_RUNTIME_DIR=" + dir.path().string(), "XDG_DATA_HOME=" + dir.path().string()});
  ASSERT_TRUE(game.started());
  std::string window;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (window.empty() && std::chrono::steady_clock::now() < end) {
    window = test::commandWord("xdotool search --onlyvisible --name '^Rinkaden$' | head -1");
    if (window.empty()) std::this_thread::sleep_for(50ms);
  }
  ASSERT_FALSE(window.empty());
  test::pressCloseBox(window);
  // The question "... を終了します。よろしいですか？" opens; Enter answers OK.
  std::this_thread::sleep_for(500ms);
  // The key goes where the pointer is (no window manager): over the window.
  ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 320 300 key Return").c_str()), 0);
  EXPECT_EQ(game.waitForExit(5s), 0);
}

}  // namespace
}  // namespace rk
