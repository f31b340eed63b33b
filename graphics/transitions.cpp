#include "graphics/transitions.hpp"

#include "graphics/blit.hpp"
#include "graphics/compatible_bitmap.hpp"
#include "graphics/dib.hpp"
#include "graphics/screen.hpp"
#include "platform/pump.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

constexpr uint32_t kCheckerStepMs = 20;
constexpr uint32_t kRowWipeStepMs = 2;
constexpr uint32_t kColumnWipeStepMs = 5;
constexpr uint32_t kPanStepMs = 20;
constexpr int kPanDistance = 2;  // pixels a pan step scrolls

// The end of a step: pump and sleep until stepMs have passed since start.
// Compares elapsed time, so a step ends across the wrap of the counter.
int finishStep(Display& context, uint32_t start, uint32_t stepMs) {
  Platform& platform = *context.window;
  do {
    if (!pumpMessages(platform)) return 0;
    platform.sleep(1);
  } while (platform.tickCount() - start < fastForwardTime(context, stepMs));
  return 1;
}

DrawTarget window(Display& context) { return DrawTarget::of(context.windowDc); }
DrawTarget back(Display& context) { return DrawTarget::of(context.backDc); }

// How one pan moves: the first view's corner in the picture; the position p
// of the strip each step brings in (a row when vertical, else a column), from
// start by step while it has not reached end; and each step's scroll.
struct PanMotion {
  int firstViewX = 0, firstViewY = 0;
  int start = 0, step = 0, end = 0;
  bool vertical = false;
  int dx = 0, dy = 0;
};

PanMotion toTop(int, int height) {
  return {.firstViewY = height - kScreenHeight,
          .start = height - kScreenHeight - kPanDistance, .step = -kPanDistance, .end = 0,
          .vertical = true, .dy = kPanDistance};
}
PanMotion toBottom(int, int height) {
  return {.start = kScreenHeight, .step = kPanDistance, .end = height,
          .vertical = true, .dy = -kPanDistance};
}
PanMotion toLeft(int width, int) {
  return {.firstViewX = width - kScreenWidth,
          .start = width - kScreenWidth - kPanDistance, .step = -kPanDistance, .end = 0,
          .dx = kPanDistance};
}
PanMotion toRight(int width, int) {
  return {.start = kScreenWidth, .step = kPanDistance, .end = width, .dx = -kPanDistance};
}

int runPan(Display& context, const char* name, int x, int y,
           PanMotion (*motionFor)(int width, int height)) {
  int width = 0, height = 0;
  if (!getinformation(context, name, &width, &height)) return 1;
  // A header that gives no pixels (a width or height of 0 or less) makes an
  // empty picture: its colours come in, the screen is revealed as it is,
  // and there is nothing to scroll.
  const bool empty = width <= 0 || height <= 0;
  RgbImage picture;
  if (!empty) {
    picture = createCompatibleBitmap(width, height);
    if (picture.pixels.empty()) {
      showMessage(context, kMsgNoScreenDc, kMbIconExclamation);
      return 1;
    }
  }
  const DrawTarget offScreen = DrawTarget::of(picture.view());
  LoadDIB(context, offScreen, name, x, y);

  const PanMotion m = motionFor(width, height);
  if (!empty)
    copyRect(back(context), 0, 0, offScreen, m.firstViewX, m.firstViewY, kScreenWidth,
             kScreenHeight);
  if (!checkerReveal(context)) return 0;
  if (empty) return 1;

  const Rect screen{0, 0, kScreenWidth, kScreenHeight};
  for (int p = m.start; m.step > 0 ? p < m.end : p > m.end; p += m.step) {
    const uint32_t start = context.window->tickCount();
    // Only the strip the scroll uncovers is drawn, on the window and then in
    // the back buffer, so both end with the last view.
    for (DrawTarget target : {window(context), back(context)}) {
      const Rect strip = scrollRect(target, screen, m.dx, m.dy);
      copyRect(target, strip.x, strip.y, offScreen, m.vertical ? 0 : p, m.vertical ? p : 0,
               strip.width, strip.height);
    }
    context.window->windowChanged();
    if (!finishStep(context, start, kPanStepMs)) return 0;
  }
  return 1;
}

}  // namespace

int checkerReveal(Display& context) {
  constexpr int kCell = 16, kQuarter = 8;
  // Upper right, lower left, upper left, lower right.
  constexpr int kQuarterOffsets[4][2] = {{8, 0}, {0, 8}, {0, 0}, {8, 8}};
  for (const auto& offset : kQuarterOffsets) {
    const uint32_t start = context.window->tickCount();
    presentCells(context, offset[0], offset[1], kCell, kQuarter);
    if (!finishStep(context, start, kCheckerStepMs)) return 0;
  }
  return 1;
}

int crossRowWipe(Display& context) {
  // The bottom sweep starts below the screen (rows 465 to 479 are cut away),
  // so the two sweeps cross near row 240.
  int top = 0, bottom = 478;
  for (int step = 0; step < 120; ++step) {
    const uint32_t start = context.window->tickCount();
    presentRect(context, 0, bottom, kScreenWidth, 2);
    presentRect(context, 0, top, kScreenWidth, 2);
    top += 4;
    bottom -= 4;
    if (!finishStep(context, start, kRowWipeStepMs)) return 0;
  }
  return 1;
}

int crossColumnWipe(Display& context) {
  int left = 0, right = 636;
  for (int step = 0; step < 80; ++step) {
    const uint32_t start = context.window->tickCount();
    presentRect(context, right, 0, 4, kScreenHeight);
    presentRect(context, left, 0, 4, kScreenHeight);
    left += 8;
    right -= 8;
    if (!finishStep(context, start, kColumnWipeStepMs)) return 0;
  }
  return 1;
}

int panToTop(Display& context, const char* name, int x, int y) {
  return runPan(context, name, x, y, toTop);
}
int panToBottom(Display& context, const char* name, int x, int y) {
  return runPan(context, name, x, y, toBottom);
}
int panToLeft(Display& context, const char* name, int x, int y) {
  return runPan(context, name, x, y, toLeft);
}
int panToRight(Display& context, const char* name, int x, int y) {
  return runPan(context, name, x, y, toRight);
}

}  // namespace rk
