// Measures the game on a real X display and prints the figures; asserts
// nothing (run it by hand: with_xvfb.sh rinkaden_desktop_measurements
// [NAME=VALUE...], the arguments added to the game's environment, e.g.
// RINKADEN_GPU=1 for the accelerated renderer).
//  - the time from start to the first frame on screen (median of a few starts);
//  - CPU of the game while it waits for a click, types slow text and waits
//    at a choice (10 s each, from /proc), its threads and peak memory;
//  - the cost of one empty pump that does not yield;
//  - the time from a mouse button's release, as the X server reports it,
//    to the next page's first character in the window;
//  - the time from a press of the close box to the question on screen while
//    the story runs on without waiting, each pass loading a picture.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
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

#include "platform/window_ui/menu_bar.hpp"
#include "platform/window_ui/pictures.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "tests/sdl/game_process.hpp"
#include "tests/sdl/pointer_shape.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/sdl/close_box.hpp"

namespace rk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMenuHeight = desktop::MenuBar::kHeight;

// NAME=VALUE entries from the command line, for every game started.
std::vector<std::string> extraEnvironment;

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

// A line "Name:   value ..." of /proc/<pid>/status, as a number.
long statusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

// The process that made a window, from _NET_WM_PID; 0 when unknown.
pid_t windowPid(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1) pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// The visible window of that name made by that process, or 0.
Window findWindow(Display* display, Window parent, const char* name, pid_t pid) {
  Window root = 0, parentOfParent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display, children[i], &title) && title) {
      if (std::string(title) == name && windowPid(display, children[i]) == pid &&
          XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(title);
    }
    if (!found) found = findWindow(display, children[i], name, pid);
  }
  if (children) XFree(children);
  return found;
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
std::vector<std::string> environment(const test::TempDir& dir) {
  std::vector<std::string> entries{"RINKADEN_SCALE=1", "XDG_DATA_HOME=" + dir.path().string(),
                                   "XDG_RUNTIME_DIR=" + dir.path().string()};
  entries.insert(entries.end(), extraEnvironment.begin(), extraEnvironment.end());
  return entries;
}

struct RunningGame {
  test::TempDir dir;
  std::unique_ptr<test::GameProcess> process;
  std::string window;

  // withNoise: the story folder also holds noise.mag (writeNoiseMag).
  RunningGame(const test::TextWindow& textWindow, const test::Scenario& scenario, bool withNoise = false) {
    test::writeStoryFolder(dir.path() / "story", textWindow, scenario.bytes());
    if (withNoise) test::writeNoiseMag(dir.path() / "story" / "noise.mag");
    process = std::make_unique<test::GameProcess>(
        RINKADEN_GAME_PROGRAM, dir.path() / "story",
        environment(dir));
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
  std::printf("CPU while %-24s %6.2f %% of one core (target < %.1f %%); %ld threads (target 1)\n", what, share,
              target, statusField(pid, "Threads"));
}

void printPeakMemory(pid_t pid) {
  std::printf("peak memory (VmHWM): %.1f MB (target < 20 MB)\n", double(statusField(pid, "VmHWM")) / 1024);
}

// From the start of the process to its window showing the first frame: the
// menu bar's grey at the window's top right corner.
void measureStart() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const test::TextWindow small;
  test::Scenario s;
  s.winSet(small.x, small.y, small.columns, small.rows).text("Waiting.").waitClick().end();
  std::vector<double> seconds;
  for (int run = 0; run < 7; ++run) {
    test::TempDir dir;
    test::writeStoryFolder(dir.path() / "story", small, s.bytes());
    const auto start = Clock::now();
    test::GameProcess game(RINKADEN_GAME_PROGRAM, dir.path() / "story", environment(dir));
    bool shown = false;
    while (!shown && secondsSince(start) < 10) {
      if (const Window window = findWindow(display, DefaultRootWindow(display), "Rinkaden", game.pid())) {
        XImage* image = XGetImage(display, window, SdlPlatform::kPictureWidth - 1, 1, 1, 1, AllPlanes, ZPixmap);
        if (image) {
          shown = (XGetPixel(image, 0, 0) & 0xFFFFFF) == desktop::kFace;
          XDestroyImage(image);
        }
      }
      if (!shown) std::this_thread::sleep_for(500us);
    }
    if (shown) seconds.push_back(secondsSince(start));
  }
  XCloseDisplay(display);
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  std::printf("start to first frame: median %.3f s, least %.3f s (%zu starts; target < 0.1 s)\n",
              seconds[seconds.size() / 2], seconds.front(), seconds.size());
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
    printCpu("waiting for a click:", game.process->pid(), 0.5);
  }
  {
    // A background, then two lines of Japanese typed slowly (20 ms a
    // character), over and over.
    const std::string kana = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9";  // six hiragana
    test::Scenario s;
    s.bgShow(0, 0, "bg.bmp", 0).winSet(small.x, small.y, small.columns, small.rows);
    s.winLoad(small.frameX(), small.frameY(), "win.bmp").label(1);
    s.text(kana + kana + kana + kana + kana + kana).wait(200).cls().jump("L1").end();
    RunningGame game(small, s);
    std::this_thread::sleep_for(1s);
    printCpu("typing slow text:", game.process->pid(), 5);
    printPeakMemory(game.process->pid());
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

// A story that never waits, each pass doing the given work: the close box is
// pressed and the question looked for in the middle of the window (the
// picture stays the same from pass to pass); Escape answers Cancel.
void measureBusyAnswer(const char* what, const test::Scenario& work) {
  const test::TextWindow small;
  test::Scenario s = test::Scenario().winSet(small.x, small.y, small.columns, small.rows).label(1);
  s.text(work.str()).jump("L1").end();
  RunningGame game(small, s, true);
  Display* display = XOpenDisplay(nullptr);
  if (!display || game.window.empty()) return;
  const Window window = Window(std::stoul(game.window));
  std::this_thread::sleep_for(1s);
  std::vector<double> millis;
  for (int round = 0; round < 15; ++round) {
    const std::vector<unsigned long> before = cell(display, window, 316, kMenuHeight + 224);
    const auto pressed = Clock::now();
    test::pressCloseBox(game.window);
    bool shown = false;
    while (!shown && secondsSince(pressed) < 2) {
      shown = cell(display, window, 316, kMenuHeight + 224) != before;
      if (!shown) std::this_thread::sleep_for(100us);
    }
    if (shown) millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
    std::system(("xdotool mousemove --window " + game.window + " 320 300 key Escape").c_str());
    std::this_thread::sleep_for(300ms);
  }
  XCloseDisplay(display);
  if (millis.empty()) {
    std::printf("%s: the question never showed\n", what);
    return;
  }
  std::sort(millis.begin(), millis.end());
  double sum = 0;
  for (double m : millis) sum += m;
  std::printf("never waiting, %s: close box to the question on screen: mean %.1f ms, median %.1f ms, "
              "max %.1f ms (%zu presses; target < 50 ms)\n",
              what, sum / double(millis.size()), millis[millis.size() / 2], millis.back(), millis.size());
}

}  // namespace
}  // namespace rk

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("no X display: run under with_xvfb.sh\n");
    return 77;
  }
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) != "busy") rk::extraEnvironment.emplace_back(argv[i]);
  // A game's window can go while the windows are listed: not an error here.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (argc > 1 && std::string(argv[1]) == "busy") {
    rk::measureBusyAnswer("a jump back", rk::test::Scenario());
    rk::measureBusyAnswer("a background and a present", rk::test::Scenario().bgShow(0, 0, "bg.bmp", 0).screenShow(0));
    rk::measureBusyAnswer("a full-screen MAG picture", rk::test::Scenario().command(3).integer(0).integer(0).name("noise.mag"));
    return 0;
  }
  rk::measureStart();
  rk::measureEmptyPump();
  rk::measureClickLatency("click, release with the press", "click 1");
  rk::measureClickLatency("click held 100 ms", "mousedown 1 sleep 0.1 mouseup 1");
  rk::measureCpu();
  return 0;
}
