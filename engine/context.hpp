// The engine's one context object and the story record it carries.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/image.hpp"
#include "platform/platform.hpp"

namespace rk {

constexpr int kFlagCount = 256;
constexpr int kNameFieldSize = 20;  // scenarioName, musicName, title

struct EngineContext {
  // The main window, reached through the seam (owner of every message box).
  Platform* window = nullptr;

  // Display objects: live from display set-up until a confirmed Exit releases
  // them; every drawing operation is a no-op once they are gone.
  RgbView windowDc{};                        // the window's frame
  BackBuffer* backDc = nullptr;              // the 8-bit back buffer
  std::unique_ptr<BackBuffer> screenSurface; // owns what backDc points at
  LogicalPalette palette;

  char title[kNameFieldSize] = {};
  int32_t loadRequested = 0;
  int32_t leftButtonDown = 0;
  int32_t rightButtonDown = 0;
  int32_t quitRequested = 0;
  Cursor waitCursor = Cursor::Wait;
  int32_t clickWaitActive = 0;
  int32_t textSpeed = 20;

  // The story: what a save slot stores.
  int32_t flags[kFlagCount] = {};
  int32_t eventSeen[kFlagCount] = {};
  char scenarioName[kNameFieldSize] = {};
  char musicName[kNameFieldSize] = {};

  // Tools only: when non-zero, the interpreter stops after this many steps,
  // so arbitrary input (the fuzzer's) cannot spin forever without waiting.
  uint64_t stepLimit = 0;

  bool displayAlive() const { return backDc != nullptr; }
};

}  // namespace rk

namespace rk {

// Shows a modal message box owned by the main window; the caption is the
// title unless another is given. Returns kIdOk or kIdCancel.
inline int showMessage(EngineContext& context, const std::string& text, uint32_t type,
                       const char* caption = nullptr) {
  if (!context.window) return kIdOk;
  if (caption) return context.window->messageBox(text, caption, type);
  // The title field need not end in a NUL: never read past it.
  const std::string title(context.title, strnlen(context.title, sizeof context.title));
  return context.window->messageBox(text, title, type);
}

}  // namespace rk
