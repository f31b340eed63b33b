/*
 * Waits for window input by polling the X11 connection's socket when SDL was built with X11 and
 * the window uses it, else through SDL's timed wait.
 */
#include "platform/sdl/input_wait.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace rk::desktop {

int inputDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)window;
  return -1;
}

void waitForInput(int descriptor, uint32_t timeoutMs) {
  if (descriptor < 0) {
    SDL_WaitEventTimeout(nullptr, int(timeoutMs));
    return;
  }
  pollfd input{descriptor, POLLIN, 0};
  poll(&input, 1, int(timeoutMs));
}

}  // namespace rk::desktop
