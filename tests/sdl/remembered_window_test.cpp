// The real game on the test's X display: a resized window snaps back to a
// whole scale, full screen (F11) is remembered in settings.conf for the next
// run, and a file that cannot be used is left as it was. The WindowManager
// cases run on their own large display with a real window manager (CMake's
// sdl_window_manager), where the player's size sticks until the game snaps it
// and the scale is remembered for the screen it was chosen on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// What `read` gives once it gives `expected`, or the last it gave by the timeout:
// the game writes its file just after it resizes, so both are waited for.
std::string settled(const std::function<std::string()>& read, const std::string& expected,
                    std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::string value = read();
  while (value != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    value = read();
  }
  return value;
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
  // Enter answers the stop message and the game ends, with 1 for that error.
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
  const std::filesystem::path file = config.path() / "rinkaden" / "settings.conf";
  std::string windowed;
  {
    RunningGame game(story, environment);
    ASSERT_TRUE(game.shown());
    windowed = windowSize();
    // Dragged a little larger: on this 1024 x 768 screen only scale 1 fits, so it
    // ends at scale 1 and nothing is written. (Without a window manager SDL puts the
    // size back by itself as well, so the size alone does not show the snap.)
    ASSERT_EQ(std::system((kFindWindow + " windowsize --sync 700 520").c_str()), 0);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(windowSize(), windowed);
    // Dragged nearer the largest size that keeps the picture's shape: it snaps there.
    ASSERT_EQ(std::system((kFindWindow + " windowsize --sync 900 700").c_str()), 0);
    EXPECT_EQ(settled(windowSize, "961x728", 3s), "961x728");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the whole scale did not change";
    ASSERT_EQ(std::system("xdotool mousemove --sync 300 200 && xdotool key F11"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.quit(), 1);  // it stopped on the error
  }
  EXPECT_EQ(fileText(file), "version=1\nscale.1024x768=1\nfullscreen=1\n");
  {
    RunningGame game(story, environment);
    // Without a window manager the window keeps its size, so its state shows in
    // what F11 then does: it leaves full screen.
    ASSERT_EQ(std::system("xdotool mousemove --sync 300 200 && xdotool key F11"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.quit(), 1);  // it stopped on the error
  }
  EXPECT_EQ(fileText(file), "version=1\nscale.1024x768=1\nfullscreen=0\n") << "opened full screen as it was left";
  // A file from a newer version is not used and not rewritten.
  config.write("rinkaden/settings.conf", "version=2\nscale=1\nfullscreen=1\n");
  {
    RunningGame game(story, environment);
    EXPECT_EQ(game.quit(), 1);  // it stopped on the error
  }
  EXPECT_EQ(fileText(file), "version=2\nscale=1\nfullscreen=1\n");
}

// Xvfb alone has no window manager, and there SDL puts a resized window back
// by itself; under openbox the player's size stays until the game snaps it.
TEST(WindowManager, ADraggedWindowSnapsToAWholeScaleRememberedForItsScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  if (std::system("command -v openbox > /dev/null") != 0) GTEST_SKIP() << "openbox is not installed";
  test::TempDir story, runtime, config, home;
  const std::unique_ptr<test::GameProcess> windowManager = test::startWindowManager(home.path());
  ASSERT_TRUE(windowManager) << "openbox did not start";

  const std::filesystem::path file = config.path() / "rinkaden" / "settings.conf";
  // No RINKADEN_SCALE: the scale is the remembered one.
  const std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                             "XDG_CONFIG_HOME=" + config.path().string(), "RINKADEN_SCALE="};
  // A scale chosen on another screen: this 2048 x 1536 one is new, so the
  // window opens at the largest scale that fits, and the other's is kept.
  config.write("rinkaden/settings.conf", "version=1\nscale.1920x1080=1\ntextspeed=fast\n");
  {
    RunningGame game(story, environment);
    ASSERT_TRUE(game.shown());
    // The picture is 640 x 465 under a 20-row menu bar: 485 rows a scale.
    EXPECT_EQ(windowSize(), "1920x1455");
    const struct {
      const char* dragged;
      const char* snapped;
      const char* scale;
    } drags[] = {
        {"1100 800", "1280x970", "2"},
        {"700 500", "640x485", "1"},
        {"1700 1250", "1920x1455", "3"},
        {"1300 1000", "1280x970", "2"},
    };
    for (const auto& drag : drags) {
      SCOPED_TRACE(drag.dragged);
      const std::string remembered = std::string("version=1\nscale.1920x1080=1\nscale.2048x1536=") + drag.scale +
                                     "\nfullscreen=0\ntextspeed=fast\n";
      EXPECT_EQ(std::system((kFindWindow + " windowsize --sync " + drag.dragged).c_str()), 0);
      EXPECT_EQ(settled(windowSize, drag.snapped, 5s), drag.snapped);
      EXPECT_EQ(settled([&] { return fileText(file); }, remembered, 2s), remembered);
    }
    EXPECT_EQ(game.quit(), 1);  // it stopped on the error
  }
  // The next run on this screen opens at the scale last chosen on it.
  RunningGame game(story, environment);
  ASSERT_TRUE(game.shown());
  EXPECT_EQ(windowSize(), "1280x970");
  EXPECT_EQ(game.quit(), 1);
}

}  // namespace
}  // namespace rk
