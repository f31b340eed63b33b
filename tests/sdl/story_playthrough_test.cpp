// The game as a player meets it: the real program in a real window on an X
// display, played with real clicks and keys (xdotool) from the first page
// through a choice to Exit. At each click wait the window must show, pixel
// for pixel, the frame that the engine composes at the same wait on the
// headless backend (rinkaden-headless, same story, same answers).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window_ui/button_dialog_view.hpp"
#include "platform/window_ui/menu_bar.hpp"
#include "platform/window_ui/message_box_view.hpp"
#include "platform/window_ui/pictures.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "resources/messages.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/sdl/pointer_shape.hpp"
#include "tests/sdl/rgb_picture.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Area;
using test::RgbPicture;

constexpr const char* kTitle = "Rinkaden";
constexpr int kMenuHeight = desktop::MenuBar::kHeight;

const test::TextWindow kWindow;

// Text pages that end in click waits (one by command, one by a full page),
// a choice of three, the chosen branch's page, then the end.
test::Scenario story() {
  test::Scenario s;
  s.bgShow(0, 0, "bg.bmp", 0).screenShow(0);
  s.winSet(kWindow.x, kWindow.y, kWindow.columns, kWindow.rows).winLoad(kWindow.frameX(), kWindow.frameY(), "win.bmp");
  s.text("Page one: a background, a frame\nand \x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD.").waitClick();
  s.cls().text("Line one\nLine two\nLine three\nLine four\n");
  s.choice({{"Red", "L1"}, {"Green", "L2"}, {"Blue", "L3"}});
  s.label(1).text("Red was chosen.").waitClick().jump("L9");
  s.label(2).text("Green was chosen.").waitClick().jump("L9");
  s.label(3).text("Blue was chosen.").waitClick().jump("L9");
  s.label(9).cls().text("The end.").waitClick().end();
  return s;
}

bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(30ms);
  }
  return done();
}

class StoryPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
    test::writeStoryFolder(dir_.path() / "story", kWindow, story().bytes());
    playHeadless();
  }

  // The reference: the same story and answers on the virtual clock. The
  // sleep holds the close request back until the page after the choice is
  // typed out: a close fits any wait, a character's delay too.
  void playHeadless() {
    dir_.write("input.txt", std::string("click\nclick\nchoose 2\nsleep 2000\nclose\ncancel\nmenu 3\nok\n"));
    const std::string command = std::string(RINKADEN_HEADLESS_PROGRAM) + " --input " + path("input.txt") +
                                " --trace " + path("trace.jsonl") + " --frames " + path("frames") + " --store " +
                                path("headless-store") + " " + path("story") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream trace(dir_.path() / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
      const nlohmann::json event = nlohmann::json::parse(line);
      if (event["ev"] == "choice") {
        choiceWidth_ = event["width"];
        choiceHeight_ = event["height"];
      }
    }
    ASSERT_GT(choiceWidth_, 0);
  }

  // Starts the game as a player does, with its own folders, and waits for its window.
  std::unique_ptr<test::GameProcess> startGame(const fs::path& folders) {
    for (const char* name : {"data", "runtime", "home"}) {
      fs::create_directories(folders / name);
      fs::permissions(folders / name, fs::perms::owner_all, fs::perm_options::replace);
    }
    auto game = std::make_unique<test::GameProcess>(
        RINKADEN_GAME_PROGRAM, dir_.path() / "story",
        std::vector<std::string>{"RINKADEN_SCALE=1", "RINKADEN_MARKER=0", "XDG_DATA_HOME=" + (folders / "data").string(),
                                 "XDG_RUNTIME_DIR=" + (folders / "runtime").string(),
                                 "HOME=" + (folders / "home").string(),
                                 "XDG_CONFIG_HOME=" + (folders / "home" / ".config").string()});
    if (!game->started()) return nullptr;
    waitUntil(
        [&] {
          window_ = test::commandWord("xdotool search --onlyvisible --name '^" + std::string(kTitle) + "$' | head -1");
          return !window_.empty();
        },
        10s);
    return game;
  }

  RgbPicture frame(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", number);
    RgbPicture picture = test::readPng(dir_.path() / "frames" / name);
    EXPECT_EQ(picture.width, kScreenWidth) << name;
    EXPECT_EQ(picture.height, kScreenHeight) << name;
    return picture;
  }

  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  // Moves the pointer to (x, y) of the window and clicks there; y counts from the window's top (the menu bar).
  bool clickAt(int x, int y) const {
    return xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                   " click 1");
  }
  bool moveIntoClientArea() const {
    return xdotool("mousemove --window " + window_ + " 320 " + std::to_string(kMenuHeight + 200));
  }

  bool showsWaitCursor() {
    int hotX = 0, hotY = 0;
    const desktop::Picture hourglass = desktop::waitCursorPicture(hotX, hotY);
    const auto shape = pointer_.shape();
    return shape && *shape == test::PointerShape{hourglass.width, hourglass.height, hotX, hotY};
  }

  // Waits for the click wait whose frame is expected: the wait cursor shows
  // (the wait has begun, so a click now counts) and the window shows the frame.
  // Returns how many pixels of the last screenshot differ from it.
  int differenceAtClickWait(const RgbPicture& expected) {
    int differing = expected.width * expected.height;
    RgbPicture shown;
    waitUntil(
        [&] {
          if (!showsWaitCursor()) return false;
          shown = test::screenshotOfWindow(window_);
          differing = test::differingPixels(shown, 0, kMenuHeight, expected);
          return differing == 0;
        },
        20s);
    // Left in the test's working folder, to look at.
    if (differing != 0 && !shown.empty()) {
      test::writePpm(shown, "story_playthrough_shown.ppm");
      test::writePpm(expected, "story_playthrough_expected.ppm");
    }
    return differing;
  }

  // The choice dialog as the game lays it out over the picture.
  desktop::ButtonDialogView choiceDialog() const {
    return desktop::ButtonDialogView("", choiceWidth_, choiceHeight_, SdlPlatform::kPictureWidth,
                                     SdlPlatform::kPictureHeight);
  }

  // Waits until the window shows the choice: its dialog over the engine's
  // frame, which shows everywhere else.
  bool showsChoiceWithin(std::chrono::milliseconds timeout) {
    const desktop::Rect bounds = choiceDialog().bounds();
    const Area dialogInFrame{bounds.x, bounds.y - kMenuHeight, bounds.width, bounds.height};
    const RgbPicture atChoice = frame(3);
    return waitUntil(
        [&] {
          const RgbPicture shown = test::screenshotOfWindow(window_);
          return test::differingPixels(shown, 0, kMenuHeight, atChoice, dialogInFrame) == 0 &&
                 test::differingPixels(shown, 0, kMenuHeight, atChoice) > 0;
        },
        timeout);
  }

  test::TempDir dir_;
  std::string window_;
  test::PointerWatcher pointer_;
  int choiceWidth_ = 0, choiceHeight_ = 0;
};

TEST_F(StoryPlaythrough, ClicksThroughPagesAndAChoiceShowingTheEnginesFramesThenExits) {
  ASSERT_TRUE(pointer_.connected());
  test::TempDir folders;
  const auto game = startGame(folders.path());
  ASSERT_TRUE(game && !window_.empty());
  const RgbPicture first = test::screenshotOfWindow(window_);
  ASSERT_EQ(first.width, SdlPlatform::kPictureWidth);
  ASSERT_EQ(first.height, SdlPlatform::kPictureHeight);
  ASSERT_TRUE(moveIntoClientArea());

  // Page one ends in a click wait by command, page two in a full page.
  EXPECT_EQ(differenceAtClickWait(frame(1)), 0);
  ASSERT_TRUE(xdotool("click 1"));
  EXPECT_EQ(differenceAtClickWait(frame(2)), 0);
  ASSERT_TRUE(xdotool("click 1"));

  // The choice: its dialog over the engine's frame; "Green" is the second button.
  EXPECT_TRUE(showsChoiceWithin(20s));
  const desktop::Rect client = choiceDialog().clientArea();
  ASSERT_TRUE(clickAt(client.x + (choiceWidth_ - 5) / 2, client.y + 26 + 13));
  ASSERT_TRUE(moveIntoClientArea());
  const RgbPicture afterChoice = frame(4);
  EXPECT_EQ(differenceAtClickWait(afterChoice), 0);

  // Alt+F4 asks; Cancel keeps the game where it was.
  const std::string prompt = std::string(kTitle) + kMsgQuitPromptSuffix;
  const desktop::MessageBoxView box(prompt, kTitle, kMbOkCancel | kMbIconQuestion, SdlPlatform::kPictureWidth,
                                    SdlPlatform::kPictureHeight);
  const Area boxArea{box.bounds().x, box.bounds().y, box.bounds().width, box.bounds().height};
  const RgbPicture beforeBox = test::screenshotOfWindow(window_);
  const auto boxShown = [&] {
    return waitUntil([&] { return test::differingPixelsIn(test::screenshotOfWindow(window_), beforeBox, boxArea) > 0; },
                     10s);
  };
  ASSERT_TRUE(xdotool("key alt+F4 keyup alt"));
  ASSERT_TRUE(boxShown());
  ASSERT_TRUE(clickAt(box.buttonRect(1).x + 10, box.buttonRect(1).y + 5));
  ASSERT_TRUE(moveIntoClientArea());
  EXPECT_EQ(differenceAtClickWait(afterChoice), 0);
  EXPECT_EQ(game->waitForExit(0ms), -1);

  // File, Exit from the menu bar; OK ends the program with 0.
  desktop::MenuBar menu(desktop::gameMenu(), SdlPlatform::kPictureWidth, SdlPlatform::kPictureHeight);
  const desktop::Rect file = menu.barItemRect(0);
  menu.pointerDown(file.x + file.width / 2, file.y + file.height / 2);
  const desktop::Rect exit = menu.openPopupItemRect(0, 3);
  ASSERT_TRUE(clickAt(file.x + file.width / 2, file.y + file.height / 2));
  ASSERT_TRUE(clickAt(exit.x + exit.width / 2, exit.y + exit.height / 2));
  ASSERT_TRUE(boxShown());
  ASSERT_TRUE(clickAt(box.buttonRect(0).x + 10, box.buttonRect(0).y + 5));
  EXPECT_EQ(game->waitForExit(10s), 0);
}

TEST_F(StoryPlaythrough, ReadsWithTheKeyboardAndTheWheelAndTakesAScreenshot) {
  ASSERT_TRUE(pointer_.connected());
  test::TempDir folders;
  const auto game = startGame(folders.path());
  ASSERT_TRUE(game && !window_.empty());
  ASSERT_TRUE(moveIntoClientArea());
  const fs::path home = folders.path() / "home";

  // Return ends the first page, the wheel turned down the second, the key 2
  // presses the choice's second button: the same frames as with the mouse.
  EXPECT_EQ(differenceAtClickWait(frame(1)), 0);
  // F12: the engine's picture, without the menu bar, in ~/Pictures/Rinkaden.
  ASSERT_TRUE(xdotool("key --window " + window_ + " F12"));
  const std::filesystem::path shots = home / "Pictures" / "Rinkaden";
  std::filesystem::path shot;
  ASSERT_TRUE(waitUntil(
      [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(shots, error)) shot = entry.path();
        return !shot.empty() && std::filesystem::file_size(shot, error) > 0;
      },
      10s));
  EXPECT_EQ(shot.extension(), ".png");
  const RgbPicture saved = test::readPng(shot);
  EXPECT_EQ(saved.width, kScreenWidth);
  EXPECT_EQ(saved.height, kScreenHeight);
  EXPECT_EQ(test::differingPixels(saved, 0, 0, frame(1)), 0);

  ASSERT_TRUE(xdotool("key --window " + window_ + " Return"));
  EXPECT_EQ(differenceAtClickWait(frame(2)), 0);
  // Page Up looks back over the dimmed page; Escape gives the page back as it
  // was, and the click wait is still on.
  ASSERT_TRUE(xdotool("key --window " + window_ + " Prior"));
  EXPECT_TRUE(waitUntil(
      [&] {
        const RgbPicture shown = test::screenshotOfWindow(window_);
        return test::differingPixels(shown, 0, kMenuHeight, frame(2)) > kScreenWidth * kScreenHeight / 2;
      },
      10s));
  ASSERT_TRUE(xdotool("key --window " + window_ + " Escape"));
  EXPECT_EQ(differenceAtClickWait(frame(2)), 0);
  ASSERT_TRUE(xdotool("click 5"));
  ASSERT_TRUE(showsChoiceWithin(20s));
  ASSERT_TRUE(xdotool("key --window " + window_ + " 2"));
  EXPECT_EQ(differenceAtClickWait(frame(4)), 0);
}

TEST_F(StoryPlaythrough, CopiesThePageAndFastForwardsWhileCtrlIsHeld) {
  ASSERT_TRUE(pointer_.connected());
  test::TempDir folders;
  const auto game = startGame(folders.path());
  ASSERT_TRUE(game && !window_.empty());
  ASSERT_TRUE(moveIntoClientArea());

  // C puts the page, as shown, on the desktop's clipboard.
  EXPECT_EQ(differenceAtClickWait(frame(1)), 0);
  ASSERT_TRUE(xdotool("key --window " + window_ + " c"));
  const std::string pageOne = "Page one: a background, a frame\nand \xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF.";
  std::string copied;
  EXPECT_TRUE(waitUntil(
      [&] {
        copied = test::commandOutput("xclip -o -selection clipboard 2>/dev/null");
        return copied == pageOne;
      },
      10s))
      << copied;

  // Ctrl held: no click is needed up to the choice, which still waits.
  ASSERT_TRUE(xdotool("keydown --window " + window_ + " Control_L"));
  EXPECT_TRUE(showsChoiceWithin(10s));
  ASSERT_TRUE(xdotool("keyup --window " + window_ + " Control_L"));
  // Let go, the next page waits for its click again.
  ASSERT_TRUE(xdotool("key --window " + window_ + " 2"));
  EXPECT_EQ(differenceAtClickWait(frame(4)), 0);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(test::differingPixels(test::screenshotOfWindow(window_), 0, kMenuHeight, frame(4)), 0);
  EXPECT_TRUE(showsWaitCursor());
}

}  // namespace
}  // namespace rk
