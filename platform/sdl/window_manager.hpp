// Asks the X server whether a window manager runs. Without one, a request
// for full screen goes unanswered (nobody resizes the window), so the
// display does full screen itself.
#pragma once

struct SDL_Window;

namespace rk::desktop {

// True when a window manager answers for the window's screen, or when the
// window is not on X11 (other systems always have one).
bool windowManagerRunning(SDL_Window* window);

}  // namespace rk::desktop
