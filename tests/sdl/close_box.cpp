/*
 * Sends the window the WM_DELETE_WINDOW client message a window manager sends on a close-box
 * press, over its own display connection.
 */
#include "tests/sdl/close_box.hpp"

#include <X11/Xlib.h>

namespace rk::test {

void pressCloseBox(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = Window(std::stoul(window));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With NoEventMask the event goes to the client that created the window.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

}  // namespace rk::test
