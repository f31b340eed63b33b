// The desktop's pieces that need no window: menu texts, text wrapping, the
// message box and choice dialog layouts and answers, window placement, the
// single-instance lock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"
#include "platform/window_ui/button_dialog_view.hpp"
#include "platform/window_ui/changed_areas.hpp"
#include "platform/sdl/instance_lock.hpp"
#include "platform/window_ui/message_box_view.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "resources/messages.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk::desktop {
namespace {

// Shift-JIS: "あ" and the half-width "ｱ".
const std::string kA = "\x82\xA0";
const std::string kHalfA = "\xB1";

TEST(Mnemonic, AmpersandUnderlinesTheNextLetter) {
  struct Case {
    std::string text, shown;
    int underlined;
    char key;
  };
  const std::vector<Case> cases = {
      {kMenuFile, "\xCC\xA7\xB2\xD9(F)", 5, 'f'},  // half-width katakana are one byte each
      {kMenuMusic, "\x89\xB9\x8A\x79\x89\x89\x91\x74(M)", 9, 'm'},
      {"A&&B", "A&B", -1, 0},
      {"SAVE", "SAVE", -1, 0},
  };
  for (const Case& c : cases) {
    const MnemonicText parsed = parseMnemonic(c.text);
    EXPECT_EQ(parsed.shown, c.shown);
    EXPECT_EQ(parsed.underlined, c.underlined);
    EXPECT_EQ(parsed.key, c.key);
  }
  EXPECT_EQ(textWidth(parseMnemonic(kMenuTextSpeed).shown), 4 * 8 + 2 * 16 + 3 * 8);
}

TEST(TakeChanges, CoversEveryChangeBandByBandAndCatchesUp) {
  constexpr int kWidth = 40, kHeight = 40;
  struct Case {
    std::vector<std::pair<int, int>> changed;  // x, y
    std::vector<Rect> expected;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{{0, 0}}, {{0, 0, 1, 1}}},
      {{{kWidth - 1, kHeight - 1}}, {{kWidth - 1, kHeight - 1, 1, 1}}},
      // Two changes in one band make one rectangle around both.
      {{{3, 2}, {30, 9}}, {{3, 2, 28, 8}}},
      // Changes in different bands stay apart.
      {{{5, 15}, {5, 16}, {7, 33}}, {{5, 15, 1, 1}, {5, 16, 1, 1}, {7, 33, 1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> shown(kWidth * kHeight, 0x112233), picture = shown;
    for (const auto& [x, y] : c.changed) picture[size_t(y * kWidth + x)] = 0xFFFFFF;
    const std::vector<Rect> changes = takeChanges(picture.data(), shown.data(), kWidth, kHeight);
    EXPECT_EQ(changes.size(), c.expected.size());
    for (size_t i = 0; i < std::min(changes.size(), c.expected.size()); ++i) {
      EXPECT_EQ(changes[i].x, c.expected[i].x);
      EXPECT_EQ(changes[i].y, c.expected[i].y);
      EXPECT_EQ(changes[i].width, c.expected[i].width);
      EXPECT_EQ(changes[i].height, c.expected[i].height);
    }
    EXPECT_EQ(shown, picture);
    EXPECT_TRUE(takeChanges(picture.data(), shown.data(), kWidth, kHeight).empty());
  }
}

TEST(WrapText, BreaksAtLineFeedsSpacesAndCharacters) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 400, {""}},
      {"one\ntwo\r\nthree", 400, {"one", "two", "three"}},
      {"file not open! LoadDIB", 15 * 8, {"file not open!", "LoadDIB"}},
      {"abcdefgh", 3 * 8, {"abc", "def", "gh"}},
      // A double-byte character is never split, whatever the width.
      {kA + kA + kA, 40, {kA + kA, kA}},
      {kHalfA + kA + kA, 24, {kHalfA + kA, kA}},
      // No line starts with a closing mark, none ends with an opening one.
      {kA + kA + kA + kA + "\x81\x42", 64, {kA + kA + kA, kA + "\x81\x42"}},
      {kA + kA + kA + "\x81\x75" + kA, 64, {kA + kA + kA, "\x81\x75" + kA}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}

TEST(MessageBoxView, KeysAndButtonsGiveTheAnswers) {
  struct Case {
    uint32_t type;
    std::string action;
    int answer;
  };
  const std::vector<Case> cases = {
      {0x10, "escape", kIdOk},    {0x30, "enter", kIdOk},     {0x40, "dismiss", kIdOk},
      {0x21, "escape", kIdCancel}, {0x21, "enter", kIdOk},     {0x21, "dismiss", kIdCancel},
      {0x21, "click0", kIdOk},     {0x21, "click1", kIdCancel}, {0x10, "click0", kIdOk},
  };
  for (const Case& c : cases) {
    MessageBoxView box("text", "Rinkaden", c.type, 640, 485);
    if (c.action == "escape") box.key(UiKey::Escape);
    if (c.action == "enter") box.key(UiKey::Enter);
    if (c.action == "dismiss") box.dismiss();
    if (c.action.starts_with("click")) {
      const Rect button = box.buttonRect(c.action.back() - '0');
      box.pointerDown(button.x + 5, button.y + 5);
      EXPECT_EQ(box.answer(), 0) << "a press alone answers nothing";
      box.pointerUp(button.x + 5, button.y + 5);
    }
    EXPECT_EQ(box.answer(), c.answer) << c.type << " " << c.action;
  }
}

TEST(MessageBoxView, ReleasingOffTheButtonAnswersNothing) {
  MessageBoxView box("text", "Rinkaden", kMbOkCancel | kMbIconQuestion, 640, 485);
  const Rect ok = box.buttonRect(0);
  box.pointerDown(ok.x + 2, ok.y + 2);
  EXPECT_TRUE(box.capturing());
  box.pointerMove(ok.right() + 40, ok.y);
  box.pointerUp(ok.right() + 40, ok.y);
  EXPECT_EQ(box.answer(), 0);
  EXPECT_FALSE(box.capturing());
}

TEST(MessageBoxView, CentredAndWrappedInsideTheWindow) {
  const std::string longText(300, 'x');
  MessageBoxView box(longText, "Rinkaden", kMbIconStop, 640, 485);
  const Rect& b = box.bounds();
  EXPECT_GE(b.x, 0);
  EXPECT_LE(b.right(), 640);
  EXPECT_LE(std::abs((b.x + b.right()) - 640), 1);
  EXPECT_LE(std::abs((b.y + b.bottom()) - 485), 1);
  EXPECT_FALSE(box.hasCancel());
  // Two buttons, side by side and centred under the text.
  MessageBoxView question("?", "Rinkaden", kMbOkCancel | kMbIconQuestion, 640, 485);
  EXPECT_EQ(question.buttonRect(0).y, question.buttonRect(1).y);
  EXPECT_LT(question.buttonRect(0).right(), question.buttonRect(1).x);
  const int left = question.buttonRect(0).x - question.bounds().x;
  const int right = question.bounds().right() - question.buttonRect(1).right();
  EXPECT_LE(std::abs(left - right), 1);
}

TEST(MessageBoxView, ATextTooTallAtTheUsualWidthIsWrappedWiderToStayOnTheWindow) {
  // 1,600 half-width characters: 32 lines at the usual width, 23 at the widest.
  const MessageBoxView help(std::string(1600, 'x'), "Rinkaden", kMbIconInformation, 640, 485);
  EXPECT_GE(help.bounds().y, 0);
  EXPECT_LE(help.bounds().bottom(), 485);
  EXPECT_LE(help.buttonRect(0).bottom(), 485);
  EXPECT_LE(help.bounds().right(), 640);
  // A text that fits keeps the usual width.
  const MessageBoxView usual(std::string(300, 'x'), "Rinkaden", kMbIconInformation, 640, 485);
  EXPECT_LT(usual.bounds().width, help.bounds().width);
}

TEST(ButtonDialogView, ButtonsSitInTheClientAreaAndClick) {
  // Three options of at most 20 bytes: client 200 x 78; the engine asks for
  // the outer size and buttons dialogWidth - 5 wide.
  const int outerWidth = 200 + 2 * kFrameWidth;
  const int outerHeight = 78 + 2 * kFrameWidth + kCaptionHeight;
  ButtonDialogView dialog("\x91\x49\x91\xF0", outerWidth, outerHeight, 640, 485);
  EXPECT_EQ(dialog.bounds().width, outerWidth);
  EXPECT_EQ(dialog.bounds().height, outerHeight);
  EXPECT_EQ(dialog.clientArea().width, 200);
  EXPECT_EQ(dialog.clientArea().height, 78);
  for (int i = 0; i < 3; ++i) {
    dialog.addButton(DialogButton{"option", uint32_t(100 + i), 0, 26 * i, outerWidth - 5, 26});
  }
  const Rect client = dialog.clientArea();
  dialog.pointerDown(client.x + 10, client.y + 26 + 10);
  EXPECT_TRUE(dialog.capturing());
  EXPECT_EQ(dialog.pointerUp(client.x + 10, client.y + 26 + 10), 101u);
  // Pressed on one button, released on another: no click.
  dialog.pointerDown(client.x + 10, client.y + 5);
  EXPECT_EQ(dialog.pointerUp(client.x + 10, client.y + 52 + 5), std::nullopt);
  // The part of a button past the client area is cut off.
  dialog.pointerDown(client.right(), client.y + 5);
  EXPECT_EQ(dialog.pointerUp(client.right(), client.y + 5), std::nullopt);
}

TEST(ButtonDialogView, ATallerDialogThanTheWindowScrollsAndEveryButtonCanBePressed) {
  // 20 options: a client area 520 pixels high, more than the window's 485.
  constexpr int kOptions = 20;
  const int outerWidth = 80 + 2 * kFrameWidth;
  const int outerHeight = 26 * kOptions + 2 * kFrameWidth + kCaptionHeight;
  ButtonDialogView dialog("", outerWidth, outerHeight, 640, 485);
  for (int i = 0; i < kOptions; ++i) {
    dialog.addButton(DialogButton{"option", uint32_t(100 + i), 0, 26 * i, outerWidth - 5, 26});
  }
  EXPECT_EQ(dialog.bounds().y, 0);
  const int hidden = outerHeight - 485;
  // The wheel stops at either end.
  EXPECT_FALSE(dialog.scroll(-1));
  EXPECT_TRUE(dialog.scroll(100));
  EXPECT_EQ(dialog.scrolled(), hidden);
  EXPECT_EQ(dialog.bounds().bottom(), 485);
  // Scrolled to the end, the last button is under the pointer where it is shown.
  const Rect client = dialog.clientArea();
  dialog.pointerDown(client.x + 10, 485 - 5);
  EXPECT_EQ(dialog.pointerUp(client.x + 10, 485 - 5), uint32_t(100 + kOptions - 1));
  EXPECT_TRUE(dialog.scroll(-100));
  EXPECT_EQ(dialog.scrolled(), 0);

  // The focus starts on the first button; Up from there wraps to the last.
  EXPECT_EQ(dialog.key(UiKey::Enter), 100u);
  EXPECT_EQ(dialog.pressNumber(2), 101u);
  EXPECT_EQ(dialog.pressNumber(kOptions + 1), std::nullopt);
  EXPECT_EQ(dialog.key(UiKey::Up), std::nullopt);
  EXPECT_EQ(dialog.scrolled(), hidden);  // brought into view
  EXPECT_EQ(dialog.key(UiKey::Enter), uint32_t(100 + kOptions - 1));
  EXPECT_EQ(dialog.key(UiKey::Down), std::nullopt);
  EXPECT_EQ(dialog.scrolled(), 0);
  EXPECT_EQ(dialog.key(UiKey::Enter), 100u);
}

TEST(ButtonDialogView, AnAmpersandUnderlinesTheNextLetter) {
  // The same button drawn from "&x" and from "x" differs only in the
  // underline under the letter ("&&" is one '&': see the menu texts above).
  const auto draw = [](const std::string& text) {
    std::vector<uint32_t> pixels(200 * 100, 0);
    Canvas canvas(RgbView{pixels.data(), 200, 100});
    ButtonDialogView dialog("", 120, 60, 200, 100);
    dialog.addButton(DialogButton{text, 100, 0, 0, 100, 26});
    dialog.draw(canvas);
    return pixels;
  };
  const std::vector<uint32_t> plain = draw("x"), marked = draw("&x");
  int differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != marked[i];
  EXPECT_GT(differing, 0);
  EXPECT_LE(differing, 8);
}

TEST(WindowPlacement, SmallScreensGetNoCaptionAndTheScaleFits) {
  struct Case {
    int screenWidth, screenHeight, usableWidth, usableHeight, requested;
    bool borderless;
    int scale, x, y;
    bool refused = false;
  };
  const std::vector<Case> cases = {
      // 640 x 480: 485 rows stick out: y = -5 / 2 = -2, rounded towards zero.
      {640, 480, 640, 480, 0, true, 1, 0, -2},
      {800, 480, 800, 480, 0, true, 1, 80, -2},
      {640, 768, 640, 740, 0, true, 1, 0, 141},
      {1024, 768, 1024, 740, 0, false, 1, 192, 141},
      {1920, 1080, 1920, 1040, 0, false, 2, 320, 55},
      {3840, 2160, 3840, 2100, 0, false, 4, 640, 110},
      {3840, 2160, 3840, 2100, 2, false, 2, 1280, 595},
      // A scale that does not fit is refused for the largest that does.
      {1024, 768, 1024, 740, 3, false, 1, 192, 141, true},
      {1920, 1080, 1920, 1040, 100000, false, 2, 320, 55, true},
  };
  for (const Case& c : cases) {
    const WindowPlacement p =
        placeWindow(c.screenWidth, c.screenHeight, c.usableWidth, c.usableHeight, 640, 485, c.requested);
    EXPECT_EQ(p.borderless, c.borderless) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.scale, c.scale) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.x, c.x) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.y, c.y) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.refused, c.refused) << c.screenWidth << "x" << c.screenHeight;
  }
}

TEST(InstanceLock, OneCopyPerDisplayAndTheSecondAsksTheFirstToRaise) {
  test::TempDir folder;
  EXPECT_EQ(InstanceLock::lockName("RIN BY Vask", ":7.0"), "rinkaden-RIN_BY_Vask-_7");
  EXPECT_EQ(InstanceLock::lockName("RIN BY Vask", "host/unix:10.1"), "rinkaden-RIN_BY_Vask-host_unix_10");
  const std::string in = folder.path().string();
  InstanceLock first, second, other, elsewhere;
  EXPECT_FALSE(first.heldElsewhereIn(in, "RIN BY Vask", ":7.0"));
  EXPECT_FALSE(first.raiseRequested());
  EXPECT_TRUE(second.heldElsewhereIn(in, "RIN BY Vask", ":7.0"));
  EXPECT_TRUE(first.raiseRequested());
  EXPECT_FALSE(first.raiseRequested());
  // The same display under another name is the same display.
  EXPECT_TRUE(second.heldElsewhereIn(in, "RIN BY Vask", ":7"));
  EXPECT_FALSE(other.heldElsewhereIn(in, "another class", ":7"));
  EXPECT_FALSE(elsewhere.heldElsewhereIn(in, "RIN BY Vask", ":8"));
  first.release();
  EXPECT_FALSE(second.heldElsewhereIn(in, "RIN BY Vask", ":7.0"));
}

TEST(InstanceLock, DisplayNamesOfOneDisplayShareALock) {
  struct Case {
    const char* display;
    const char* name;
  };
  const Case cases[] = {
      {":141", "rinkaden-RIN_BY_Vask-_141"},      {":141.0", "rinkaden-RIN_BY_Vask-_141"},
      {"unix:141", "rinkaden-RIN_BY_Vask-_141"},  {"unix:141.0", "rinkaden-RIN_BY_Vask-_141"},
      {":14", "rinkaden-RIN_BY_Vask-_14"},        {"host:141", "rinkaden-RIN_BY_Vask-host_141"},
      {"localunix:141", "rinkaden-RIN_BY_Vask-localunix_141"},
      {"host/unix:10.1", "rinkaden-RIN_BY_Vask-host_unix_10"},
      {"wayland-0", "rinkaden-RIN_BY_Vask-wayland-0"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstanceLock::lockName("RIN BY Vask", c.display), c.name) << c.display;
}

// A running copy that is stopped (or spinning) never takes the calls: later
// copies still end at once, and the copy hears of them when it runs again.
TEST(InstanceLock, LaterCopiesEndEvenWhenTheRunningOneNeverAnswers) {
  test::TempDir folder;
  const std::string in = folder.path().string();
  InstanceLock first;
  ASSERT_FALSE(first.heldElsewhereIn(in, "RIN BY Vask", ":7"));
  std::promise<int> done;
  std::future<int> copiesEnded = done.get_future();
  std::thread later([&] {
    int refused = 0;
    for (int copy = 0; copy < 12; ++copy) {
      InstanceLock lock;
      refused += lock.heldElsewhereIn(in, "RIN BY Vask", copy % 2 ? "unix:7" : ":7.0") ? 1 : 0;
    }
    done.set_value(refused);
  });
  const bool ended = copiesEnded.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  EXPECT_TRUE(ended) << "a later copy waits on the running one";
  if (!ended) first.release();  // lets the waiting copy go
  later.join();
  if (ended) {
    EXPECT_EQ(copiesEnded.get(), 12);
    EXPECT_TRUE(first.raiseRequested());
  }
}

TEST(InstanceLock, EveryCopyUsesTheUsersOwnFolderWhateverItsRuntimeFolder) {
  // Two runtime folders, one of them open to others: the lock folder is the same for both.
  test::TempDir runtime, open;
  ASSERT_EQ(chmod(open.path().c_str(), 0777), 0);
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved ? saved : "";
  std::string problem;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const std::string own = InstanceLock::lockFolder(problem);
  setenv("XDG_RUNTIME_DIR", open.path().c_str(), 1);
  EXPECT_EQ(InstanceLock::lockFolder(problem), own);
  if (saved) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  EXPECT_EQ(own, "/tmp/rinkaden-" + std::to_string(getuid()));
  struct stat info {};
  ASSERT_EQ(lstat(own.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
}

}  // namespace
// Screenshots go to XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures;
// a folder that cannot be made is said, not written around.
TEST(Screenshot, PicturesFolderAndAFolderThatCannotBeMade) {
  test::TempDir home;
  const std::string saved[] = {std::getenv("HOME") ? std::getenv("HOME") : "",
                               std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : ""};
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  const std::string h = home.path().string();
  struct Case {
    std::string userDirs;  // empty: no file
    std::string folder;
  };
  const Case cases[] = {
      {"", h + "/Pictures"},
      {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", h + "/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
      {"XDG_PICTURES_DIR=\n", h + "/Pictures"},  // damaged: the fallback
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home.path() / "config");
    if (!c.userDirs.empty()) home.write("config/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(desktop::picturesFolder(), c.folder) << c.userDirs;
  }

  std::filesystem::remove_all(home.path() / "config");
  home.write("Pictures", std::string("a file, not a folder"));
  const std::vector<uint32_t> frame(size_t(kScreenWidth) * kScreenHeight, 0x123456);
  const desktop::ScreenshotResult refused = desktop::saveScreenshot(frame.data());
  EXPECT_FALSE(refused.written);
  EXPECT_NE(refused.error.find("Pictures"), std::string::npos) << refused.error;

  std::filesystem::remove(home.path() / "Pictures");
  const desktop::ScreenshotResult written = desktop::saveScreenshot(frame.data());
  ASSERT_TRUE(written.written) << written.error;
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / "Pictures" / "Rinkaden" / written.file));
  const desktop::ScreenshotResult second = desktop::saveScreenshot(frame.data());
  EXPECT_NE(second.file, written.file);  // never overwritten

  setenv("HOME", saved[0].c_str(), 1);
  if (saved[1].empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", saved[1].c_str(), 1);
}

}  // namespace rk::desktop
