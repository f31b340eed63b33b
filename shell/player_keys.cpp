#include "shell/player_keys.hpp"

#include "engine/context.hpp"
#include "platform/keys.hpp"

namespace rk {
namespace {

void updateFastForward(EngineContext& context) {
  const bool on = context.ctrlHeld || context.fastForwardLatched;
  if (on == context.fastForward) return;
  context.fastForward = on;
  context.window->fastForwardChanged(on);
}

// At a click wait it ends the wait; while a page is typed out it shows the
// rest of the page at once (the click wait then waits as usual).
void requestClick(EngineContext& context) { context.clickRequested = 1; }

}  // namespace

void onKeyDown(EngineContext& context, uint32_t key) {
  switch (Key(key)) {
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
      context.fastForwardLatched = !context.fastForwardLatched;
      updateFastForward(context);
      return;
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
  if (turn == kWheelDown) requestClick(context);
}

}  // namespace rk
