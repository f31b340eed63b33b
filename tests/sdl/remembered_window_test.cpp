// The real game on the test's X display: a resized window snaps back to a
// whole scale, full screen (F11) is remembered in window.conf for the next
// run, and a file that cannot be used is left as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/game_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;

const std::string kFindWindow = "xdotool search --onlyvisible --name '^Rinkaden$'";

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "WIDTHxHEIGHT" of the game's window, as the X server has it.
std::string windowSize() {
  return test::commandWord(kFindWindow + " getwindowgeometry | sed -n 's/ *Geometry: //p'");
}

// A story folder without a scenario: the game shows its stop message and
// waits there, which is all these checks need.
class RunningGame {
 public:
  RunningGame(const test::TempDir& story, const std::vector<std::string>& environment)
      : game_(RINKADEN_GAME_PROGRAM, story.path(), environment) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!shown() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
  }
  bool shown() const { return std::system((kFindWindow + " > /dev/null").c_str()) == 0; }
  // Enter answers the stop message and the game ends.
  int quit() {
    // The key goes where the pointer is (no window manager): over the window first.
    if (std::system("xdotool mousemove --sync 300 200 && xdotool key Return") != 0) return -2;
    return game_.waitForExit(10s);
  }

 private:
  test::GameProcess game_;
};

TEST(RememberedWindow, SnapsRemembersFullScreenAndLeavesABadFileAlone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime, config;
  const std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                             "XDG_CONFIG_HOME=" + config.path().string()};
  const std::filesystem::path file = config.path() / "rinkaden" / "window.conf";
  std::string windowed;
  {
    RunningGame game(story, environment);
    ASSERT_TRUE(game.shown());
    windowed = windowSize();
    // Dragged larger: on this 1024 x 768 screen only scale 1 fits, so it ends at
    // scale 1 and nothing is written. (Without a window manager SDL puts the
    // size back by itself as well, so the size alone does not show the snap.)
    ASSERT_EQ(std::system((kFindWindow + " windowsize --sync 900 700").c_str()), 0);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(windowSize(), windowed);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the scale did not change";
    ASSERT_EQ(std::system("xdotool mousemove --sync 300 200 && xdotool key F11"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.quit(), 0);
  }
  EXPECT_EQ(fileText(file), "version=1\nscale=1\nfullscreen=1\n");
  {
    RunningGame game(story, environment);
    // Without a window manager the window keeps its size, so its state shows in
    // what F11 then does: it leaves full screen.
    ASSERT_EQ(std::system("xdotool mousemove --sync 300 200 && xdotool key F11"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.quit(), 0);
  }
  EXPECT_EQ(fileText(file), "version=1\nscale=1\nfullscreen=0\n") << "opened full screen as it was left";
  // A file from a newer version is not used and not rewritten.
  config.write("rinkaden/window.conf", "version=2\nscale=1\nfullscreen=1\n");
  {
    RunningGame game(story, environment);
    EXPECT_EQ(game.quit(), 0);
  }
  EXPECT_EQ(fileText(file), "version=2\nscale=1\nfullscreen=1\n");
}

}  // namespace
}  // namespace rk
