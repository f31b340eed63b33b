// Measures the game on a real X display and prints the figures; asserts
// nothing (run it by hand: with_xvfb.sh rinkaden_desktop_measurements).
//  - CPU of the game while it waits for a click, types slow text and waits
//    at a choice (10 s each, from /proc);
//  - the cost of one empty pump that does not yield;
//  - the time from a mouse button's release, as the X server reports it,
//    to the next page's first character in the window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/menu_bar.hpp"
#include "platform/sdl/pictures.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/sdl/pointer_shape.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMenuHeight = desktop::MenuBar::kHeight;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// User plus system time of a process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

bool showsWaitCursor(test::PointerWatcher& pointer) {
  int hotX = 0, hotY = 0;
  const desktop::Picture hourglass = desktop::waitCursorPicture(hotX, hotY);
  const auto shape = pointer.shape();
  return shape && *shape == test::PointerShape{hourglass.width, hourglass.height, hotX, hotY};
}

// The game started in a fresh story folder, its window found and the pointer over its client area.
struct RunningGame {
  test::TempDir dir;
  std::unique_ptr<test::GameProcess> process;
  std::string window;

  RunningGame(const test::TextWindow& textWindow, const test::Scenario& scenario) {
    test::writeStoryFolder(dir.path() / "story", textWindow, scenario.bytes());
    process = std::make_unique<test::GameProcess>(
        RINKADEN_GAME_PROGRAM, dir.path() / "story",
        std::vector<std::string>{"RINKADEN_SCALE=1", "XDG_DATA_HOME=" + dir.path().string(),
                                 "XDG_RUNTIME_DIR=" + dir.path().string()});
    waitUntil(
        [&] {
          window = test::commandWord("xdotool search --onlyvisible --name '^Rinkaden$' | head -1");
          return !window.empty();
        },
        10s);
    std::system(("xdotool mousemove --window " + window + " 320 " + std::to_string(kMenuHeight + 200)).c_str());
  }
  ~RunningGame() { process.reset(); }
};

void printCpu(const char* what, pid_t pid, double target) {
  const double cpuStart = cpuSeconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(10s);
  const double share = (cpuSeconds(pid) - cpuStart) / secondsSince(start) * 100;
  std::printf("CPU while %-24s %6.2f %% of one core (target < %.0f %%)\n", what, share, target);
}

void measureCpu() {
  test::PointerWatcher pointer;
  const test::TextWindow small;
  {
    test::Scenario s;
    s.winSet(small.x, small.y, small.columns, small.rows).winLoad(small.frameX(), small.frameY(), "win.bmp");
    s.text("Waiting for a click.").waitClick().end();
    RunningGame game(small, s);
    waitUntil([&] { return showsWaitCursor(pointer); }, 10s);
    printCpu("waiting for a click:", game.process->pid(), 2);
  }
  {
    // 80 x 29 cells of slow text (20 ms a character): about 46 s to type.
    const test::TextWindow whole{0, 0, 80, 29};
    test::Scenario s;
    s.winSet(whole.x, whole.y, whole.columns, whole.rows);
    s.text(std::string(80 * 29 - 1, 'a')).waitClick().end();
    RunningGame game(whole, s);
    std::this_thread::sleep_for(1s);
    printCpu("typing slow text:", game.process->pid(), 10);
  }
  {
    test::Scenario s;
    s.winSet(small.x, small.y, small.columns, small.rows).choice({{"One", "."}, {"Two", "."}}).end();
    RunningGame game(small, s);
    std::this_thread::sleep_for(1s);
    printCpu("a choice waits:", game.process->pid(), 5);
  }
}

void measureEmptyPump() {
  SdlPlatform platform;
  if (!platform.createMainWindow("RIN BY Vask", "Rinkaden pump", nullptr, nullptr)) return;
  platform.showMainWindow();
  for (int i = 0; i < 200; ++i) {
    platform.peekMessage();
    platform.sleep(1);
  }
  // sleep(0) starts a new run of polls; the first ones do not yield.
  std::vector<double> micros;
  for (int round = 0; round < 2000; ++round) {
    platform.sleep(0);
    for (int poll = 0; poll < 40; ++poll) {
      const auto start = Clock::now();
      platform.peekMessage();
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  std::printf("empty pump without yielding: mean %.2f us, median %.2f us, 99th percentile %.2f us, max %.1f us "
              "(%zu pumps; target < 50 us)\n",
              sum / double(micros.size()), micros[micros.size() / 2], micros[micros.size() * 99 / 100],
              micros.back(), micros.size());
}

// The pixels of one character cell of the window.
std::vector<unsigned long> cell(Display* display, Window window, int x, int y) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, x, y, 8, 16, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 8; ++i) pixels.push_back(XGetPixel(image, i, j));
  }
  XDestroyImage(image);
  return pixels;
}

// click: the xdotool arguments of one click.
void measureClickLatency(const char* what, const std::string& click) {
  // One line of ten cells: each page fills at its last character and waits;
  // the click's release ends the wait, the line is cleared and the next
  // page's first character, '#', is drawn at the origin.
  const test::TextWindow line{40, 360, 10, 1};
  test::Scenario s;
  s.winSet(line.x, line.y, line.columns, line.rows).winLoad(line.frameX(), line.frameY(), "win.bmp");
  for (int page = 0; page < 21; ++page) s.text(page % 2 ? "#123456789" : "0123456789");
  s.end();
  RunningGame game(line, s);

  Display* display = XOpenDisplay(nullptr);
  int opcode = 0, event = 0, error = 0;
  if (!display || !XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
    std::printf("click latency: no XInput2\n");
    return;
  }
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(mask, XI_RawButtonRelease);
  XIEventMask eventMask{XIAllMasterDevices, int(sizeof mask), mask};
  XISelectEvents(display, DefaultRootWindow(display), &eventMask, 1);
  XSync(display, False);
  const Window window = Window(std::stoul(game.window));
  test::PointerWatcher pointer;

  std::vector<double> millis;
  for (int page = 0; page < 20; ++page) {
    if (!waitUntil([&] { return showsWaitCursor(pointer); }, 10s)) break;
    const std::vector<unsigned long> before = cell(display, window, line.x, kMenuHeight + line.y);
    std::thread clicker([&] { std::system(("xdotool " + click).c_str()); });
    XEvent xevent;
    Clock::time_point released;
    for (;;) {
      XNextEvent(display, &xevent);
      if (xevent.xcookie.type == GenericEvent && xevent.xcookie.extension == opcode &&
          xevent.xcookie.evtype == XI_RawButtonRelease) {
        released = Clock::now();
        break;
      }
    }
    // Cleared, the cell is all black (pixel value 0); then the character comes.
    bool drawn = false;
    while (!drawn && secondsSince(released) < 2) {
      const std::vector<unsigned long> now = cell(display, window, line.x, kMenuHeight + line.y);
      drawn = now != before && std::any_of(now.begin(), now.end(), [](unsigned long p) { return p != 0; });
      if (!drawn) std::this_thread::sleep_for(100us);
    }
    if (drawn) millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - released).count());
    // Only now: xdotool takes its time to end, and the watch starts at the release.
    clicker.join();
  }
  XCloseDisplay(display);
  if (millis.empty()) return;
  std::vector<double> sorted = millis;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double m : sorted) sum += m;
  std::printf("%s: release to next page's first character on screen: mean %.1f ms, median %.1f ms, "
              "max %.1f ms (%zu clicks; one frame at 60 Hz is 16.7 ms)\n",
              what, sum / double(sorted.size()), sorted[sorted.size() / 2], sorted.back(), sorted.size());
}

}  // namespace
}  // namespace rk

int main() {
  if (!std::getenv("DISPLAY")) {
    std::printf("no X display: run under with_xvfb.sh\n");
    return 77;
  }
  rk::measureEmptyPump();
  rk::measureClickLatency("click, release with the press", "click 1");
  rk::measureClickLatency("click held 100 ms", "mousedown 1 sleep 0.1 mouseup 1");
  rk::measureCpu();
  return 0;
}
