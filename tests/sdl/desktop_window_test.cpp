// The desktop backend in a real window on a real X display (the test runs
// under Xvfb): what the engine draws is what the screen shows, and real
// clicks and keys (xdotool) arrive as the engine's messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "resources/menu_ids.hpp"
#include "tests/sdl/close_box.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;


class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
    title_ = "Rinkaden test " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform_ = std::make_unique<SdlPlatform>();
    ASSERT_TRUE(platform_->createMainWindow("RIN BY Vask", title_.c_str(), &DesktopWindow::windowProc, this));
    platform_->showMainWindow();
    // The X server maps the window in its own time.
    ASSERT_TRUE(pumpUntil([&] {
      window_ = test::commandWord("xdotool search --onlyvisible --name '^" + title_ + "$' | head -1");
      while (!window_.empty() && window_.back() == '\n') window_.pop_back();
      return !window_.empty();
    }));
    // Keys go where the pointer is on a display without a window manager.
    ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + window_ + " 320 300").c_str()), 0);
    pumpFor(100ms);
    received_.clear();
  }

  void TearDown() override {
    // Input still on its way would land in the next test's window.
    for (std::thread& helper : helpers_) helper.join();
  }

  void pressCloseBoxLater(double delaySeconds) {
    const std::string window = window_;
    helpers_.emplace_back([window, delaySeconds] {
      std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
      test::pressCloseBox(window);
    });
  }
  bool receivedClose() const {
    return std::any_of(received_.begin(), received_.end(), [](const Message& m) { return m.type == MessageType::Close; });
  }

  // xdotool runs beside the test, so the test keeps pumping while it acts.
  void xdotoolLater(const std::string& arguments, double delaySeconds = 0.1) {
    const std::string command = "sleep " + std::to_string(delaySeconds) + "; xdotool " + arguments;
    helpers_.emplace_back([command] { (void)std::system(command.c_str()); });
  }

  static intptr_t windowProc(void* user, const Message& message) {
    auto* self = static_cast<DesktopWindow*>(user);
    self->received_.push_back(message);
    if (self->onMessage_) self->onMessage_(message);
    return 0;
  }

  void pumpOnce() {
    while (platform_->peekMessage()) {
      Message message;
      if (!platform_->getMessage(message)) return;
      platform_->dispatchMessage(message);
    }
  }
  void pumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      pumpOnce();
      platform_->sleep(5);
    }
  }
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      pumpOnce();
      if (done()) return true;
      platform_->sleep(5);
    }
    return false;
  }
  bool receivedCommand(uint32_t id) const {
    for (const Message& m : received_) {
      if (m.type == MessageType::Command && m.param == id) return true;
    }
    return false;
  }
  std::vector<MessageType> buttonMessages() const {
    std::vector<MessageType> buttons;
    for (const Message& m : received_) {
      if (m.type >= MessageType::LeftButtonDown && m.type <= MessageType::RightButtonUp) buttons.push_back(m.type);
    }
    return buttons;
  }
  // Window coordinates of the client area's (x, y).
  static std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y + desktop::MenuBar::kHeight); }

  std::string title_;
  std::unique_ptr<SdlPlatform> platform_;
  std::string window_;
  std::vector<Message> received_;
  std::function<void(const Message&)> onMessage_;
  std::vector<std::thread> helpers_;
};

TEST_F(DesktopWindow, TheScreenShowsWhatTheEngineDrew) {
  uint32_t* pixels = platform_->windowPixels();
  // Counts the window's pixels that differ from the menu bar and the engine's picture.
  const auto compareWithScreen = [&](int& wrongFrame, int& wrongMenu) {
    const std::string ppm = test::commandOutput("import -window " + window_ + " -depth 8 ppm:-");
    int width = 0, height = 0, maximum = 0, headerLength = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &headerLength), 3);
    ASSERT_EQ(width, SdlPlatform::kPictureWidth);
    ASSERT_EQ(height, SdlPlatform::kPictureHeight);
    ASSERT_EQ(maximum, 255);
    const auto* rgb = reinterpret_cast<const uint8_t*>(ppm.data()) + headerLength + 1;
    ASSERT_GE(ppm.size(), size_t(headerLength + 1 + width * height * 3));
    wrongFrame = wrongMenu = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
        const uint32_t shown = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (y < desktop::MenuBar::kHeight) {
          wrongMenu += shown != platform_->shownPicture()[size_t(y) * size_t(width) + size_t(x)];
        } else {
          wrongFrame += shown != pixels[(y - desktop::MenuBar::kHeight) * kScreenWidth + x];
        }
      }
    }
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) pixels[y * kScreenWidth + x] = uint32_t(x * 0x10203 ^ y * 0x30201) & 0xFFFFFF;
  }
  platform_->windowChanged();
  pumpFor(100ms);  // the next pumps present it
  int wrongFrame = -1, wrongMenu = -1;
  compareWithScreen(wrongFrame, wrongMenu);
  EXPECT_EQ(wrongFrame, 0);
  EXPECT_EQ(wrongMenu, 0);

  // Small changes far apart (only the changed parts are sent) all arrive.
  for (int y = 100; y < 116; ++y) {
    for (int x = 40; x < 56; ++x) pixels[y * kScreenWidth + x] = 0xFFFFFF;
  }
  pixels[0] = 0x123456;
  pixels[(kScreenHeight - 1) * kScreenWidth + kScreenWidth - 1] = 0x654321;
  pixels[300 * kScreenWidth + 600] ^= 0xFFFFFF;
  platform_->windowChanged();
  pumpFor(100ms);
  compareWithScreen(wrongFrame, wrongMenu);
  EXPECT_EQ(wrongFrame, 0);
  EXPECT_EQ(wrongMenu, 0);
}

TEST_F(DesktopWindow, ClicksInTheClientAreaReachTheWindowProcedure) {
  xdotoolLater("mousemove --window " + window_ + " " + at(300, 200) + " click 1 click 3");
  ASSERT_TRUE(pumpUntil([&] { return buttonMessages().size() >= 4; }));
  EXPECT_EQ(buttonMessages(), (std::vector<MessageType>{MessageType::LeftButtonDown, MessageType::LeftButtonUp,
                                                         MessageType::RightButtonDown, MessageType::RightButtonUp}));
  EXPECT_TRUE(std::any_of(received_.begin(), received_.end(),
                          [](const Message& m) { return m.type == MessageType::MouseMove; }));
  // The menu bar is not the client area.
  received_.clear();
  xdotoolLater("mousemove --window " + window_ + " 600 8 click 1 click 3 mousemove --window " + window_ + " 320 300");
  pumpFor(700ms);
  EXPECT_TRUE(buttonMessages().empty());
}

TEST_F(DesktopWindow, APressAndReleaseTogetherTakeTwoPumpSteps) {
  // The engine looks at the button flags between pump steps: a tap whose
  // release came with its press must still show the button down once.
  for (auto [down, up] : {std::pair{MessageType::LeftButtonDown, MessageType::LeftButtonUp},
                          std::pair{MessageType::RightButtonDown, MessageType::RightButtonUp}}) {
    received_.clear();
    platform_->postMessage(Message{down, 0, MessageTarget::MainWindow});
    // Whatever comes between the press and the release changes nothing.
    platform_->postMessage(Message{MessageType::MouseMove, 0, MessageTarget::MainWindow});
    platform_->postMessage(Message{MessageType::Paint, 0, MessageTarget::MainWindow});
    platform_->postMessage(Message{up, 0, MessageTarget::MainWindow});
    pumpOnce();
    EXPECT_EQ(buttonMessages(), std::vector<MessageType>{down});
    EXPECT_EQ(received_.back().type, MessageType::Paint);
    pumpOnce();
    EXPECT_EQ(buttonMessages(), (std::vector<MessageType>{down, up}));
  }
}

TEST_F(DesktopWindow, MenuCommandsArriveFromMouseAndKeys) {
  const desktop::Rect help = platform_->menu().barItemRect(5);
  xdotoolLater("mousemove --window " + window_ + " " + std::to_string(help.x + 10) + " 10 click 1");
  ASSERT_TRUE(pumpUntil([&] { return receivedCommand(kCmdHelp); }));

  xdotoolLater("mousemove --window " + window_ + " 320 300 key alt+f Right Down Down Down Return");
  ASSERT_TRUE(pumpUntil([&] { return receivedCommand(kCmdSaveSlot[3]); }));
  EXPECT_FALSE(platform_->menu().active());

  // A grey item cannot be chosen: Music OFF grey, Alt+M, Down, Enter does nothing.
  platform_->enableMenuItem(kCmdMusicOff, false);
  xdotoolLater("key alt+m Down Return Escape Escape");
  pumpFor(800ms);
  EXPECT_FALSE(receivedCommand(kCmdMusicOff));
  EXPECT_FALSE(platform_->menu().active());
}

TEST_F(DesktopWindow, TheMenuSaysWhenItOpensAndTheTitleShowsTheSkipOfReadPages) {
  // The window procedure hears of the opening first, so the slot items can say what they hold.
  // (While the menu is open the program waits in it: the keys that close it are sent with those that open it.)
  bool textSetWhileOpen = false;
  onMessage_ = [&](const Message& message) {
    if (message.type != MessageType::MenuOpening) return;
    platform_->setMenuItemText(kCmdSaveSlot[0], "FILE_1  (empty)");
    textSetWhileOpen = platform_->menu().active();
  };
  xdotoolLater("key alt+f; sleep 0.3; xdotool key Escape Escape");
  ASSERT_TRUE(pumpUntil([&] { return textSetWhileOpen && !platform_->menu().active(); }));
  EXPECT_EQ(platform_->menu().find(kCmdSaveSlot[0])->text, "FILE_1  (empty)");

  const auto windowName = [&] { return test::commandWord("xdotool getwindowname " + window_); };
  platform_->skipChanged(true);
  EXPECT_TRUE(pumpUntil([&] { return windowName() == title_ + " - skipping read pages"; })) << windowName();
  platform_->skipChanged(false);
  EXPECT_TRUE(pumpUntil([&] { return windowName() == title_; })) << windowName();
}

TEST_F(DesktopWindow, AltF4AndTheCloseBoxAskTheWindowToClose) {
  xdotoolLater("key alt+F4");
  EXPECT_TRUE(pumpUntil([&] { return receivedClose(); }));
  received_.clear();
  pressCloseBoxLater(0.1);
  EXPECT_TRUE(pumpUntil([&] { return receivedClose(); }));
}

TEST_F(DesktopWindow, TheCloseBoxDoesNothingWhileABoxIsOpen) {
  // The owner window is disabled while its box is open; Enter then answers OK.
  pressCloseBoxLater(0.2);
  xdotoolLater("key Return", 0.6);
  EXPECT_EQ(platform_->messageBox("Close?", title_, kMbOkCancel | kMbIconQuestion), kIdOk);
  pumpFor(100ms);
  EXPECT_FALSE(receivedClose());
  // Alt+F4 still closes the box.
  xdotoolLater("key alt+F4", 0.3);
  EXPECT_EQ(platform_->messageBox("Close?", title_, kMbOkCancel | kMbIconQuestion), kIdCancel);
}

TEST_F(DesktopWindow, MessageBoxesAnswerKeysAndClicksAndKeepDispatching) {
  platform_->postMessage(Message{MessageType::Paint, 0, MessageTarget::MainWindow});
  xdotoolLater("key Escape", 0.4);
  EXPECT_EQ(platform_->messageBox("Cancel?", title_, kMbOkCancel | kMbIconQuestion), kIdCancel);
  // The window procedure went on getting its messages while the box was open.
  EXPECT_TRUE(std::any_of(received_.begin(), received_.end(), [](const Message& m) { return m.type == MessageType::Paint; }));

  xdotoolLater("key Return", 0.4);
  EXPECT_EQ(platform_->messageBox("OK?", title_, kMbOkCancel | kMbIconQuestion), kIdOk);
  xdotoolLater("key Escape", 0.4);
  EXPECT_EQ(platform_->messageBox("Stop.", title_, kMbIconStop), kIdOk);

  const desktop::MessageBoxView layout("Which?", title_, kMbOkCancel | kMbIconQuestion, SdlPlatform::kPictureWidth,
                                       SdlPlatform::kPictureHeight);
  const desktop::Rect cancel = layout.buttonRect(1);
  xdotoolLater("mousemove --window " + window_ + " " + std::to_string(cancel.x + 20) + " " +
                   std::to_string(cancel.y + 10) + " click 1",
               0.4);
  EXPECT_EQ(platform_->messageBox("Which?", title_, kMbOkCancel | kMbIconQuestion), kIdCancel);
}

TEST_F(DesktopWindow, ChoiceDialogButtonsReachTheDialogProcedure) {
  struct Choice {
    SdlPlatform* platform;
    std::vector<Message> received;
  } choice{platform_.get(), {}};
  constexpr int outerWidth = 200 + 2 * desktop::kFrameWidth;
  constexpr int outerHeight = 78 + 2 * desktop::kFrameWidth + desktop::kCaptionHeight;
  const DialogProc proc = [](void* user, const Message& message) -> intptr_t {
    auto* self = static_cast<Choice*>(user);
    self->received.push_back(message);
    if (message.type == MessageType::DialogInit) {
      for (int i = 0; i < 3; ++i) {
        self->platform->addDialogButton(DialogButton{"option", uint32_t(100 + i), 0, 26 * i, outerWidth - 5, 26});
      }
    }
    return 0;
  };
  ASSERT_TRUE(platform_->createButtonDialog("\x91\x49\x91\xF0", outerWidth, outerHeight, proc, &choice));
  ASSERT_EQ(choice.received.size(), 1u);
  EXPECT_EQ(choice.received[0].type, MessageType::DialogInit);

  const desktop::ButtonDialogView layout("", outerWidth, outerHeight, SdlPlatform::kPictureWidth,
                                         SdlPlatform::kPictureHeight);
  const desktop::Rect client = layout.clientArea();
  xdotoolLater("mousemove --window " + window_ + " " + std::to_string(client.x + 50) + " " +
               std::to_string(client.y + 26 + 13) + " click 1 mousemove --window " + window_ + " " + at(20, 400) +
               " click 1");
  ASSERT_TRUE(pumpUntil([&] { return choice.received.size() >= 2 && buttonMessages().size() >= 2; }));
  EXPECT_EQ(choice.received[1].type, MessageType::DialogCommand);
  EXPECT_EQ(choice.received[1].param, 101u);
  // Outside the dialog the main window still gets its clicks.
  EXPECT_EQ(buttonMessages(), (std::vector<MessageType>{MessageType::LeftButtonDown, MessageType::LeftButtonUp}));
  // The keyboard reaches every button: the focus starts on the first, so
  // Down, Down, Up is the second; a digit presses its button directly.
  xdotoolLater("key Down Down Up space");
  ASSERT_TRUE(pumpUntil([&] { return choice.received.size() >= 3; }));
  EXPECT_EQ(choice.received[2].type, MessageType::DialogCommand);
  EXPECT_EQ(choice.received[2].param, 101u);
  xdotoolLater("key 1");
  ASSERT_TRUE(pumpUntil([&] { return choice.received.size() >= 4; }));
  EXPECT_EQ(choice.received[3].param, 100u);

  platform_->destroyButtonDialog();
  EXPECT_EQ(choice.received.back().type, MessageType::DialogDestroy);
  EXPECT_FALSE(platform_->addDialogButton(DialogButton{"late", 200, 0, 0, 10, 10}));
}

TEST_F(DesktopWindow, ADialogTallerThanTheWindowScrollsWithTheWheel) {
  constexpr int kOptions = 20;
  constexpr int outerWidth = 80 + 2 * desktop::kFrameWidth;
  constexpr int outerHeight = 26 * kOptions + 2 * desktop::kFrameWidth + desktop::kCaptionHeight;
  struct Choice {
    SdlPlatform* platform;
    std::vector<Message> received;
  } choice{platform_.get(), {}};
  const DialogProc proc = [](void* user, const Message& message) -> intptr_t {
    auto* self = static_cast<Choice*>(user);
    self->received.push_back(message);
    if (message.type == MessageType::DialogInit) {
      for (int i = 0; i < kOptions; ++i) {
        self->platform->addDialogButton(DialogButton{"option", uint32_t(100 + i), 0, 26 * i, outerWidth - 5, 26});
      }
    }
    return 0;
  };
  ASSERT_TRUE(platform_->createButtonDialog("", outerWidth, outerHeight, proc, &choice));
  // Scrolled down to the end, the last button sits at the window's bottom edge.
  const desktop::ButtonDialogView layout("", outerWidth, outerHeight, SdlPlatform::kPictureWidth,
                                         SdlPlatform::kPictureHeight);
  const int x = layout.clientArea().x + 20, y = SdlPlatform::kPictureHeight - 10;
  xdotoolLater("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
               " click --repeat 5 --delay 20 5 sleep 0.2 click 1");
  ASSERT_TRUE(pumpUntil([&] { return choice.received.size() >= 2; }));
  EXPECT_EQ(choice.received[1].type, MessageType::DialogCommand);
  EXPECT_EQ(choice.received[1].param, uint32_t(100 + kOptions - 1));
  platform_->destroyButtonDialog();
}

TEST_F(DesktopWindow, CursorAndClockBehave) {
  EXPECT_EQ(platform_->setCursor(Cursor::Wait), Cursor::Arrow);
  EXPECT_EQ(platform_->setCursor(Cursor::Arrow), Cursor::Wait);
  const uint32_t start = platform_->tickCount();
  platform_->sleep(30);
  const uint32_t slept = platform_->tickCount() - start;
  EXPECT_GE(slept, 30u);
}

// A screenshot that cannot be written is said in a box; the game goes on.
TEST_F(DesktopWindow, AScreenshotThatCannotBeWrittenIsSaidInABox) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  test::TempDir dir;
  dir.write("Pictures", std::string("a file where the folder should be"));
  setenv("HOME", dir.path().c_str(), 1);
  // The box takes the Return; without a box the window procedure would get it.
  xdotoolLater("key F12", 0.1);
  xdotoolLater("key Return", 1.0);
  pumpFor(1500ms);
  setenv("HOME", savedHome.c_str(), 1);
  EXPECT_FALSE(std::any_of(received_.begin(), received_.end(), [](const Message& m) {
    return m.type == MessageType::KeyDown && Key(m.param) == Key::Return;
  }));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "Pictures"));
  // Later keys reach the window procedure again.
  xdotoolLater("key Return", 0.1);
  EXPECT_TRUE(pumpUntil([&] {
    return std::any_of(received_.begin(), received_.end(), [](const Message& m) {
      return m.type == MessageType::KeyDown && Key(m.param) == Key::Return;
    });
  }));
}

TEST_F(DesktopWindow, PageTextGoesToTheDesktopClipboard) {
  platform_->setClipboardText("\xE6\x97\xA5\xE6\x9C\xAC\nab");  // "日本", a new line, "ab"
  char* text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "\xE6\x97\xA5\xE6\x9C\xAC\nab");
  SDL_free(text);
}

// Right after a button message only a click wait's sleep gives way: a timed
// wait keeps its whole sleep.
TEST_F(DesktopWindow, AClickCutsShortOnlyTheSleepOfAClickWait) {
  for (bool clickWait : {false, true}) {
    platform_->postMessage(Message{MessageType::LeftButtonDown, 0, MessageTarget::MainWindow});
    pumpOnce();
    const uint32_t start = platform_->tickCount();
    if (clickWait)
      platform_->sleepInClickWait(2000);
    else
      platform_->sleep(30);
    const uint32_t slept = platform_->tickCount() - start;
    if (clickWait)
      EXPECT_LT(slept, 1000u);
    else
      EXPECT_GE(slept, 30u);
    platform_->postMessage(Message{MessageType::LeftButtonUp, 0, MessageTarget::MainWindow});
    pumpOnce();
  }
}

// Pixels of a colour in a rectangle of the client area, as the window shows it.
int pixelsOf(const std::vector<uint32_t>& shown, int left, int top, int right, int bottom, uint32_t rgb) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      count += shown[size_t(y + desktop::MenuBar::kHeight) * size_t(SdlPlatform::kPictureWidth) + size_t(x)] == rgb;
  return count;
}

TEST_F(DesktopWindow, AFinishedPageShowsABlinkingMarkUntilTheWaitEnds) {
  uint32_t* pixels = platform_->windowPixels();
  std::fill(pixels, pixels + kScreenWidth * kScreenHeight, 0x000080u);
  platform_->windowChanged();
  ClickWaitPage page;
  page.hasText = true;
  page.endX = 200;
  page.endY = 300;
  // The mark's white, just right of the last character on its line.
  const auto markShown = [&] { return pixelsOf(platform_->shownPicture(), 200, 300, 216, 316, 0xFFFFFF) > 0; };
  const auto nothingElse = [&] {
    return pixelsOf(platform_->shownPicture(), 0, 0, kScreenWidth, kScreenHeight, 0x000080) ==
           kScreenWidth * kScreenHeight - pixelsOf(platform_->shownPicture(), 200, 300, 216, 316, 0xFFFFFF) -
               pixelsOf(platform_->shownPicture(), 200, 300, 216, 316, 0x000000);
  };
  platform_->clickWaitBegan(page);
  EXPECT_TRUE(pumpUntil(markShown, 300ms));
  EXPECT_TRUE(nothingElse());
  EXPECT_TRUE(std::all_of(pixels, pixels + kScreenWidth * kScreenHeight, [](uint32_t p) { return p == 0x000080u; }))
      << "the engine's frame holds no mark";
  EXPECT_TRUE(pumpUntil([&] { return !markShown(); }, 1500ms)) << "it blinks";
  EXPECT_TRUE(pumpUntil(markShown, 1500ms));
  platform_->clickWaitEnded();
  pumpFor(100ms);
  EXPECT_FALSE(markShown());

  // No text on the page, or the player turned it off: no mark.
  page.hasText = false;
  platform_->clickWaitBegan(page);
  pumpFor(200ms);
  EXPECT_FALSE(markShown());
  platform_->clickWaitEnded();
  page.hasText = true;
  setenv("RINKADEN_MARKER", "0", 1);
  platform_->clickWaitBegan(page);
  pumpFor(200ms);
  unsetenv("RINKADEN_MARKER");
  EXPECT_FALSE(markShown());
  platform_->clickWaitEnded();
}

TEST_F(DesktopWindow, ANoticeShowsInTheCornerForTwoSeconds) {
  uint32_t* pixels = platform_->windowPixels();
  std::fill(pixels, pixels + kScreenWidth * kScreenHeight, 0x000080u);
  platform_->windowChanged();
  const auto noticeText = [&] { return pixelsOf(platform_->shownPicture(), 320, 0, kScreenWidth, 40, 0xFFFFFF); };
  const auto start = std::chrono::steady_clock::now();
  platform_->showNotice("Volume 7");
  ASSERT_TRUE(pumpUntil([&] { return noticeText() > 0; }, 300ms));
  EXPECT_EQ(pixelsOf(platform_->shownPicture(), 0, 40, kScreenWidth, kScreenHeight, 0x000080),
            kScreenWidth * (kScreenHeight - 40));
  EXPECT_TRUE(pumpUntil([&] { return noticeText() == 0; }, 3000ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1900ms);
}

TEST_F(DesktopWindow, AScreenshotIsNamedInANotice) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  test::TempDir dir;
  setenv("HOME", dir.path().c_str(), 1);
  xdotoolLater("key F12", 0.1);
  const bool shown = pumpUntil([&] { return pixelsOf(platform_->shownPicture(), 320, 0, kScreenWidth, 40, 0xFFFFFF) > 0; });
  setenv("HOME", savedHome.c_str(), 1);
  EXPECT_TRUE(shown);
}

TEST_F(DesktopWindow, FastForwardEndsASoundThatHoldsTheEngineAtOnce) {
  test::TempDir dir;
  dir.write("bell.wav", tools::writeWavPcm(tools::makeTone(3 * 8000, 1, 8000, 440), 1, 8000, 16));
  // Story files are found from the working folder, as the game runs in its story's.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  uint32_t device = 0;
  const uint32_t opened = platform_->openWave("bell.wav", device);
  std::filesystem::current_path(previous);
  ASSERT_EQ(opened, 0u);
  platform_->fastForwardChanged(true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform_->playWave(device, WavePlay::Wait), 0u);
  // The three-second piece ends at once; it stays open and plays again as usual.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  platform_->fastForwardChanged(false);
  EXPECT_EQ(platform_->playWave(device, WavePlay::Notify), 0u);
  EXPECT_EQ(platform_->closeWave(device), 0u);
}

}  // namespace
}  // namespace rk
