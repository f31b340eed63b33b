// The engine's one context object and the story record it carries.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/display.hpp"
#include "platform/platform.hpp"
#include "text/page_text.hpp"

namespace rk {

class MusicPlayer;
class Backlog;

constexpr int kFlagCount = 256;
constexpr int kNameFieldSize = kTitleSize;  // scenarioName, musicName, title

// The display record (window, windowDc, backDc, screenSurface, palette, title)
// is the context's first part: drawing takes just that part.
struct EngineContext : Display {
  int32_t loadRequested = 0;
  int32_t leftButtonDown = 0;
  int32_t rightButtonDown = 0;
  int32_t quitRequested = 0;
  Cursor waitCursor = Cursor::Wait;
  int32_t clickWaitActive = 0;
  int32_t textSpeed = 20;

  // Player conveniences, set by the window procedure from keys and the wheel.
  int32_t clickRequested = 0;       // a key or the wheel ends the click wait as a left click would
  int32_t textToggleRequested = 0;  // Escape hides or shows the text window as the right button does
  int32_t ctrlHeld = 0;
  int32_t skipRead = 0;             // Tab: fast-forward through pages read before
  // Told at each click wait, with the read position of the script there, so
  // that the page counts as read (none in some tools).
  std::function<void(size_t scriptOffset)> pageReached;
  // Auto mode (A): a click wait ends by itself after autoBaseMs plus a
  // little for each character of its page.
  int32_t autoMode = 0;
  int32_t autoBaseMs = 1500;
  int32_t volumeBeforeMute = -1;    // the music volume M gives back; -1 when not muted
  PageText pageText;                // what the text window shows, for C, the text log, the backlog
  // The look back at earlier pages, owned by the entry function (none in some
  // tools), and whether it is open: while it is, a click wait does not end by itself.
  Backlog* backlog = nullptr;
  int32_t backlogOpen = 0;
  // Set during a choice and a character's delay: besides the click wait,
  // the waits where the backlog may open. Both hold while it is open.
  int32_t backlogAllowed = 0;

  // The story: what a save slot stores.
  int32_t flags[kFlagCount] = {};
  int32_t eventSeen[kFlagCount] = {};
  char scenarioName[kNameFieldSize] = {};
  char musicName[kNameFieldSize] = {};

  // The one music player, owned by the entry function: the window procedure
  // reaches it here, the engine through ScenarioState. None in some tools.
  MusicPlayer* musicPlayer = nullptr;

  // Tools only: when non-zero, the interpreter stops after this many steps,
  // so arbitrary input (the fuzzer's) cannot spin forever without waiting.
  uint64_t stepLimit = 0;
};

}  // namespace rk
