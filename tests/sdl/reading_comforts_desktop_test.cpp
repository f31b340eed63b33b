// The gamepad and the music volume in the real game on the test's X display.
// The pad is one of SDL's virtual joysticks, so the game runs in this process:
// the pad is plugged in while the story plays, and only its buttons read it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.hpp"
#include "shell/entry.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A virtual pad with every button of SDL's game controller, mapped as one.
class VirtualPad {
 public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return;
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::string mapping = std::string(guid) + ",Rinkaden test pad,";
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b));
      if (name) mapping += std::string(name) + ":b" + std::to_string(b) + ",";
    }
    SDL_GameControllerAddMapping(mapping.c_str());
    joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  // Held for a moment, then let go; then a pause for the game to answer.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    std::this_thread::sleep_for(100ms);
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    std::this_thread::sleep_for(600ms);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// A page, a choice of two, the chosen answer's page and the end. The flags
// say which answer was taken and that its page was read.
std::vector<uint8_t> storyWithAChoice() {
  test::Scenario s;
  s.winSet(40, 360, 36, 4).winLoad(32, 352, "win.bmp").text("Hello").waitClick();
  s.choice({{"left", "L1"}, {"right", "L2"}});
  s.label(1).flagSet(1, '=', 1).jump("L3");
  s.label(2).cls().text("Right it is").waitClick().flagSet(2, '=', 1);
  s.label(3).end();
  return s.bytes();
}

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// Plays the story in this process while a virtual pad, plugged in once the
// first page shows, presses the buttons; what the run left behind.
RunReport playWithPad(const std::vector<uint8_t>& seen0, const std::vector<SDL_GameControllerButton>& presses) {
  test::TempDir story, runtime, config, data;
  test::writeStoryFolder(story.path(), test::TextWindow{}, seen0);
  const ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path().string());
  const ScopedEnvironment configDir("XDG_CONFIG_HOME", config.path().string());
  const ScopedEnvironment dataDir("XDG_DATA_HOME", data.path().string());
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(story.path());
  // No window manager gives the window the focus; SDL drops a pad's events
  // for a window without it unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();

  RunReport report;
  {
    SdlPlatform platform;
    bool attached = false;
    std::atomic<bool> finished = false;
    std::thread player([&] {
      std::this_thread::sleep_for(1500ms);  // the window is up, the first page shown
      VirtualPad pad;                       // plugged in while the story plays
      attached = pad.attached();
      if (!attached) return;
      std::this_thread::sleep_for(500ms);
      for (const SDL_GameControllerButton button : presses) pad.press(button);
      // A game that did not hear the pad waits for ever: end the test instead.
      for (int i = 0; i < 100 && !finished; ++i) std::this_thread::sleep_for(100ms);
      if (!finished) {
        std::fprintf(stderr, "the story did not end with the pad's presses\n");
        std::_Exit(1);
      }
    });
    WinMain(platform, &report);
    finished = true;
    player.join();
    EXPECT_TRUE(attached) << SDL_GetError();
  }
  std::filesystem::current_path(started);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return report;
}

TEST(GamepadDesktop, AStoryIsReadFromStartToEndWithOnlyAGamepad) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  const RunReport report = playWithPad(storyWithAChoice(), {
                                                               SDL_CONTROLLER_BUTTON_A,  // the first page read
                                                               SDL_CONTROLLER_BUTTON_DPAD_DOWN,  // "right"
                                                               SDL_CONTROLLER_BUTTON_A,
                                                               SDL_CONTROLLER_BUTTON_A,  // its page read
                                                               SDL_CONTROLLER_BUTTON_A,  // the end's box answered
                                                           });
  EXPECT_EQ(report.scenarioResult, 1);
  EXPECT_EQ(report.flags[1], 0);
  EXPECT_EQ(report.flags[2], 1);
}

TEST(GamepadDesktop, StartOpensTheMenuWhereTheDpadAndAChooseExit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  const RunReport report = playWithPad(storyWithAChoice(), {
                                                               SDL_CONTROLLER_BUTTON_START,      // File
                                                               SDL_CONTROLLER_BUTTON_DPAD_DOWN,  // opened: SAVE
                                                               SDL_CONTROLLER_BUTTON_DPAD_DOWN,  // LOAD
                                                               SDL_CONTROLLER_BUTTON_DPAD_DOWN,  // Exit
                                                               SDL_CONTROLLER_BUTTON_A,
                                                               SDL_CONTROLLER_BUTTON_A,  // "quit?" OK
                                                           });
  EXPECT_EQ(report.scenarioResult, 0) << "the player left at the first page";
}

const std::string kFindWindow = "xdotool search --onlyvisible --name '^Rinkaden'";

// The game in the story folder, until the test has read its page.
class RunningGame {
 public:
  RunningGame(const test::TempDir& story, const std::vector<std::string>& environment)
      : game_(RINKADEN_GAME_PROGRAM, story.path(), environment) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!shown() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(500ms);
    // Keys go where the pointer is (no window manager): over the window. A
    // synchronous move to where the pointer already is would wait for nothing.
    [[maybe_unused]] const int moved = std::system("xdotool mousemove 1 1 && xdotool mousemove --sync 300 200");
  }
  bool shown() const { return std::system((kFindWindow + " > /dev/null").c_str()) == 0; }
  static bool keys(const std::string& names) {
    return std::system(("xdotool key --delay 100 " + names).c_str()) == 0;
  }
  static std::string title() { return test::commandWord(kFindWindow + " getwindowname"); }
  // Return reads the page and answers the end's message box.
  int finish() {
    if (!keys("Return")) return -2;
    std::this_thread::sleep_for(500ms);
    if (!keys("Return")) return -2;
    return game_.waitForExit(10s);
  }

 private:
  test::GameProcess game_;
};

TEST(VolumeDesktop, TheLevelShowsInTheTitleAndIsRemembered) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime, config, data;
  test::Scenario s;
  s.winSet(40, 360, 36, 4).winLoad(32, 352, "win.bmp").text("Hello").waitClick().end();
  test::writeStoryFolder(story.path(), test::TextWindow{}, s.bytes());
  const std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                             "XDG_CONFIG_HOME=" + config.path().string(),
                                             "XDG_DATA_HOME=" + data.path().string()};
  const std::filesystem::path file = config.path() / "rinkaden" / "settings.conf";
  {
    RunningGame game(story, environment);
    ASSERT_TRUE(game.shown());
    ASSERT_TRUE(RunningGame::keys("minus minus KP_Subtract"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(RunningGame::title(), "Rinkaden - 音量 7/10");
    EXPECT_EQ(game.finish(), 0);
  }
  EXPECT_NE(fileText(file).find("volume=7\n"), std::string::npos) << fileText(file);
  {
    // The next run starts from the remembered level, and M silences it.
    RunningGame game(story, environment);
    ASSERT_TRUE(RunningGame::keys("plus"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(RunningGame::title(), "Rinkaden - 音量 8/10");
    ASSERT_TRUE(RunningGame::keys("m"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(RunningGame::title(), "Rinkaden - 音量 0/10");
    EXPECT_EQ(game.finish(), 0);
  }
  EXPECT_NE(fileText(file).find("volume=0\n"), std::string::npos) << fileText(file);
}

}  // namespace
}  // namespace rk
