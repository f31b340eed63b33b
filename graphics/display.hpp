// The display record that drawing works on: the window's frame, the back
// buffer with its colour table, and what a message needs (the platform that
// owns message boxes, and the caption).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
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
  // Told of each message box as it opens (the programs also tell it on
  // standard error); none in most tests.
  std::function<void(const std::string& text, const std::string& caption, uint32_t type)> messageShown;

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
  // The title field need not end in a NUL: never read past it.
  const std::string shownCaption =
      caption ? std::string(caption) : std::string(context.title, strnlen(context.title, sizeof context.title));
  if (context.messageShown) context.messageShown(text, shownCaption, type);
  return context.window->messageBox(text, shownCaption, type);
}

}  // namespace rk
