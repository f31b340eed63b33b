// Waiting for the window system to send input, without SDL's own wait.
// SDL's wait wakes itself with a message sent to the window over a second
// connection; at exit that message can reach a window already destroyed,
// and Xlib then ends the program with an error. One thread needs no wake-up.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace rk::desktop {

// The descriptor the window's input arrives on, or -1 when the video
// driver gives none (the wait then falls back to SDL's).
int inputDescriptor(SDL_Window* window);
// Waits at most timeoutMs for input on descriptor; reads nothing.
void waitForInput(int descriptor, uint32_t timeoutMs);

}  // namespace rk::desktop
