/*
 * Copies back-buffer pixels to the same place on the window: a rectangle, a grid of cells, or the
 * whole screen. Each step does nothing once the display is released, and afterwards tells the
 * platform window, when there is one, that it changed.
 */
#include "graphics/screen.hpp"

#include "graphics/blit.hpp"

namespace rk {

void presentRect(Display& context, int x, int y, int width, int height) {
  if (!context.displayAlive()) return;
  copyRect(DrawTarget::of(context.windowDc), x, y, DrawTarget::of(context.backDc), x, y, width,
           height);
  if (context.window) context.window->windowChanged();
}

void presentCells(Display& context, int offsetX, int offsetY, int stride, int size) {
  if (!context.displayAlive()) return;
  // One call covers every cell, so the window is told of the change once rather than once per
  // cell.
  copyIndexedCells(context.windowDc, *context.backDc, offsetX, offsetY, stride, size);
  if (context.window) context.window->windowChanged();
}

void PresentScreen(Display& context) {
  presentRect(context, 0, 0, kScreenWidth, kScreenHeight);
}

void FillBox(DrawTarget target, int x, int y, int width, int height, ColorRef color) {
  fillRect(target, x, y, width, height, color);
}

}  // namespace rk
