#include "shell/player_keys.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/context.hpp"
#include "platform/keys.hpp"
#include "shell/backlog.hpp"

namespace rk {
namespace {

// RINKADEN_AUTO_MS, a whole number of milliseconds, replaces auto mode's
// base pause; anything else leaves it as it is.
void readAutoBase(EngineContext& context) {
  const char* text = std::getenv("RINKADEN_AUTO_MS");
  if (!text || !*text) return;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (*end == '\0' && ms >= 0 && ms <= 600000) context.autoBaseMs = int32_t(ms);
}

void toggleAutoMode(EngineContext& context) {
  context.autoMode = !context.autoMode;
  if (context.autoMode) readAutoBase(context);
  context.window->autoModeChanged(context.autoMode != 0);
}

void setVolume(EngineContext& context, int level) {
  context.window->setMusicVolume(std::clamp(level, 0, kMaxMusicVolume));
}

// A step up or down takes the music out of mute.
void stepVolume(EngineContext& context, int step) {
  const int level = context.window->musicVolume();
  context.volumeBeforeMute = -1;
  setVolume(context, level + step);
}

// M silences the music and gives back the level it had; music that is
// silent without M comes back at full volume.
void toggleMute(EngineContext& context) {
  const int level = context.window->musicVolume();
  if (level > 0) {
    context.volumeBeforeMute = level;
    setVolume(context, 0);
    return;
  }
  setVolume(context, context.volumeBeforeMute > 0 ? context.volumeBeforeMute : kMaxMusicVolume);
  context.volumeBeforeMute = -1;
}

// At a click wait it ends the wait; while a page is typed out it shows the
// rest of the page at once (the click wait then waits as usual).
void requestClick(EngineContext& context) { context.clickRequested = 1; }

// Earlier pages can be looked at where the player is reading: at a click
// wait, at a choice and while a page is typed.
void openBacklog(EngineContext& context) {
  if (context.backlog && (context.clickWaitActive || context.backlogAllowed)) context.backlog->open(context);
}

constexpr int kWheelLines = 3;
constexpr int kPageLines = Backlog::kRows - 1;

// While the backlog is open the reading keys move it or close it; they never
// reach the click wait. Returns false for the keys it leaves alone.
bool backlogKeyDown(EngineContext& context, Key key) {
  Backlog& backlog = *context.backlog;
  switch (key) {
    case Key::Up: backlog.scroll(context, -1); return true;
    case Key::Down: backlog.scroll(context, 1); return true;
    case Key::PageUp: backlog.scroll(context, -kPageLines); return true;
    case Key::PageDown: backlog.scroll(context, kPageLines); return true;
    case Key::Escape:
    case Key::Return:
    case Key::Space:
      backlog.close(context);
      return true;
    default:
      return false;
  }
}

}  // namespace

void updateFastForward(EngineContext& context) {
  const bool on = context.ctrlHeld || context.skipRead;
  if (on == context.fastForward) return;
  context.fastForward = on;
  context.window->fastForwardChanged(on);
}

bool backlogIsOpen(const EngineContext& context) { return context.backlog && context.backlogOpen; }

void onKeyDown(EngineContext& context, uint32_t key) {
  if (backlogIsOpen(context) && backlogKeyDown(context, Key(key))) return;
  switch (Key(key)) {
    case Key::PageUp:
      openBacklog(context);
      return;
    case Key::Return:
    case Key::Space:
    case Key::PageDown:
      requestClick(context);
      return;
    case Key::Escape:
      if (context.clickWaitActive) context.textToggleRequested = 1;
      return;
    case Key::Ctrl:
      context.ctrlHeld = 1;
      updateFastForward(context);
      return;
    case Key::C:
      context.window->setClipboardText(context.pageText.currentUtf8());
      return;
    case Key::Tab:
      context.skipRead = !context.skipRead;
      context.window->skipChanged(context.skipRead != 0);
      updateFastForward(context);
      return;
    case Key::A: toggleAutoMode(context); return;
    case Key::M: toggleMute(context); return;
    case Key::Minus: stepVolume(context, -1); return;
    case Key::Plus: stepVolume(context, 1); return;
    default:
      return;
  }
}

void onKeyUp(EngineContext& context, uint32_t key) {
  if (Key(key) == Key::Ctrl) {
    context.ctrlHeld = 0;
    updateFastForward(context);
  }
}

void onMouseWheel(EngineContext& context, uint32_t turn) {
  if (backlogIsOpen(context)) {
    context.backlog->scroll(context, turn == kWheelUp ? -kWheelLines : kWheelLines);
    return;
  }
  if (turn == kWheelDown) requestClick(context);
  if (turn == kWheelUp) openBacklog(context);
}

}  // namespace rk
