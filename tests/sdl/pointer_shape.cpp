/*
 * Opens the X display once at construction and keeps it only if the XFixes extension answers.
 * shape() then reads the current cursor image's size and hot spot, or gives nullopt when the
 * display or the image is missing.
 */
#include "tests/sdl/pointer_shape.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace rk::test {

PointerWatcher::PointerWatcher() {
  display_ = XOpenDisplay(nullptr);
  int eventBase = 0, errorBase = 0;
  if (display_ && !XFixesQueryExtension(display_, &eventBase, &errorBase)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

PointerWatcher::~PointerWatcher() {
  if (display_) XCloseDisplay(display_);
}

std::optional<PointerShape> PointerWatcher::shape() {
  if (!display_) return std::nullopt;
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (!image) return std::nullopt;
  const PointerShape shape{image->width, image->height, image->xhot, image->yhot};
  // The four numbers are copied out first, so freeing the image here leaves nothing that points
  // into it.
  XFree(image);
  return shape;
}

}  // namespace rk::test
