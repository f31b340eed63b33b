// The display record that drawing works on: the window's frame, the back
// buffer with its colour table, and what a message needs (the platform that
// owns message boxes, and the caption).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/image.hpp"
#include "platform/platform.hpp"

namespace rk {

constexpr int kTitleSize = 20;

struct Display {
  // The main window, reached through the seam (owner of every message box).
  Platform* window = nullptr;

  // Display objects: live from display set-up until a confirmed Exit releases
  // them; every drawing operation is a no-op once they are gone.
  RgbView windowDc{};                        // the window's frame
  BackBuffer* backDc = nullptr;              // the 8-bit back buffer
  std::unique_ptr<BackBuffer> screenSurface; // owns what backDc points at
  LogicalPalette palette;

  char title[kTitleSize] = {};  // the caption of messages

  // The player asked for speed (Ctrl held, or Tab): waits and transitions
  // take a quarter of their time and characters no time at all.
  bool fastForward = false;

  bool displayAlive() const { return backDc != nullptr; }
};

// How long a wait of the engine lasts now: a quarter while fast-forwarding.
inline uint32_t fastForwardTime(const Display& context, uint32_t milliseconds) {
  return context.fastForward ? milliseconds / 4 : milliseconds;
}

// Shows a modal message box owned by the main window; the caption is the
// title unless another is given. Returns kIdOk or kIdCancel.
inline int showMessage(Display& context, const std::string& text, uint32_t type,
                       const char* caption = nullptr) {
  if (!context.window) return kIdOk;
  if (caption) return context.window->messageBox(text, caption, type);
  // The title field need not end in a NUL: never read past it.
  const std::string title(context.title, strnlen(context.title, sizeof context.title));
  return context.window->messageBox(text, title, type);
}

}  // namespace rk
