#include "platform/sdl/window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace rk::desktop {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The window named by a window property, or None.
Window windowProperty(Display* display, Window owner, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  return found;
}

}  // namespace
#endif

bool windowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running manager names its check window on the root window, and the
  // check window names itself (a stale property from one that quit does not).
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window root = DefaultRootWindow(display);
  const Window child = windowProperty(display, root, check);
  return child != None && windowProperty(display, child, check) == child;
#else
  (void)window;
  return true;
#endif
}

}  // namespace rk::desktop
