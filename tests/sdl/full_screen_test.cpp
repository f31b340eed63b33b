// Full screen on a 1280 x 800 screen, where the largest whole scale (1) would
// leave 40 % of the rows empty: the picture fills the screen's height with its
// shape kept, and F11 again gives the window back at its scale. CMake runs it
// on such a screen twice: on bare Xvfb, and with openbox managing the windows
// (RINKADEN_TEST_OPENBOX=1).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/game_process.hpp"
#include "tests/sdl/rgb_picture.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;

const std::string kFindWindow = "xdotool search --onlyvisible --name '^Rinkaden$'";

std::string windowGeometry() {
  return test::commandWord(kFindWindow + " getwindowgeometry | sed -n 's/ *Geometry: //p'");
}

// "X,Y" of the window's top left corner on the screen.
std::string windowPosition() {
  return test::commandWord(kFindWindow + " getwindowgeometry | sed -n 's/ *Position: \\([0-9,]*\\).*/\\1/p'");
}

std::string settled(const std::function<std::string()>& read, const std::string& expected) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  std::string value = read();
  while (value != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    value = read();
  }
  return value;
}
std::string settledGeometry(const std::string& expected) { return settled(windowGeometry, expected); }

// The rows and columns of the screen that hold anything but black.
struct LitArea {
  int rows = 0, columns = 0;
};
LitArea litArea(const test::RgbPicture& screen) {
  LitArea area;
  std::vector<bool> column(size_t(screen.width), false);
  for (int y = 0; y < screen.height; ++y) {
    bool row = false;
    for (int x = 0; x < screen.width; ++x) {
      if (screen.at(x, y) == 0) continue;
      row = true;
      column[size_t(x)] = true;
    }
    area.rows += row;
  }
  for (bool lit : column) area.columns += lit;
  return area;
}

void pressF11() { ASSERT_EQ(std::system("xdotool mousemove --sync 300 200 && xdotool key F11"), 0); }

TEST(FullScreen, FillsTheScreenWithThePicturesShapeAndF11GivesTheWindowBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime, config, home;
  std::unique_ptr<test::GameProcess> windowManager;
  if (std::getenv("RINKADEN_TEST_OPENBOX")) {
    windowManager = test::startWindowManager(home.path());
    ASSERT_TRUE(windowManager) << "openbox did not start";
  }
  test::writeStoryFolder(story.path(), test::TextWindow{},
                         test::Scenario().bgShow(0, 0, "bg.bmp", 0).waitClick().end().bytes());
  const auto environment = [&](const test::TempDir& configFolder) {
    return std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                    "XDG_CONFIG_HOME=" + configFolder.path().string(), "XDG_DATA_HOME=" + home.path().string(),
                                    "HOME=" + home.path().string()};
  };
  {
    test::GameProcess game(RINKADEN_GAME_PROGRAM, story.path(), environment(config));
    ASSERT_EQ(settledGeometry("640x485"), "640x485");

    pressF11();
    ASSERT_EQ(settledGeometry("1280x800"), "1280x800");
    EXPECT_EQ(settled(windowPosition, "0,0"), "0,0");
    std::this_thread::sleep_for(500ms);
    const test::RgbPicture screen = test::screenshotOfWindow("root");
    ASSERT_EQ(screen.width, 1280);
    const LitArea lit = litArea(screen);
    EXPECT_GE(lit.rows, 800 * 95 / 100);
    EXPECT_NEAR(double(lit.columns) / lit.rows, 640.0 / 485, 0.01);

    pressF11();
    EXPECT_EQ(settledGeometry("640x485"), "640x485");
    std::this_thread::sleep_for(300ms);
    // The window shows the whole picture again, at scale 1.
    const LitArea windowed = litArea(test::screenshotOfWindow(test::commandWord(kFindWindow + " | head -1")));
    EXPECT_EQ(windowed.rows, 485);
    EXPECT_EQ(windowed.columns, 640);
  }
  // Nothing remembered and no scale asked for: this handheld-sized screen starts
  // full screen (here through SDL's renderer, whose window maps where it was made).
  test::TempDir freshConfig;
  std::vector<std::string> handheld = environment(freshConfig);
  handheld.push_back("RINKADEN_SCALE=");
  handheld.push_back("RINKADEN_GPU=1");
  test::GameProcess game(RINKADEN_GAME_PROGRAM, story.path(), handheld);
  EXPECT_EQ(settledGeometry("1280x800"), "1280x800");
  EXPECT_EQ(settled(windowPosition, "0,0"), "0,0");
}

}  // namespace
}  // namespace rk
