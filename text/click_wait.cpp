#include "text/click_wait.hpp"

#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "graphics/layer.hpp"
#include "platform/pump.hpp"
#include "save/apply_load.hpp"

namespace rk {
namespace {

constexpr uint32_t kPollInterval = 10;
// While fast-forwarding a page stays about one frame of the display.
constexpr uint32_t kFastForwardPageMs = 16;
// Auto mode leaves a page up this much longer for each of its characters.
constexpr uint32_t kAutoMsPerCharacter = 60;

uint32_t autoPauseMs(const EngineContext& context) {
  const uint32_t base = context.autoBaseMs > 0 ? uint32_t(context.autoBaseMs) : 0;
  return base + kAutoMsPerCharacter * uint32_t(context.pageText.characterCount());
}

// Tells the backend that a click wait began, and that it ended on whichever
// way out of the wait.
class ClickWaitNotice {
 public:
  ClickWaitNotice(Platform& platform, const PageText& page) : platform_(platform) {
    ClickWaitPage shown;
    shown.hasText = page.hasCharacterEnd();
    shown.endX = page.characterEndX();
    shown.endY = page.characterEndY();
    shown.characters = page.characterCount();
    platform_.clickWaitBegan(shown);
  }
  ~ClickWaitNotice() { platform_.clickWaitEnded(); }
  ClickWaitNotice(const ClickWaitNotice&) = delete;
  ClickWaitNotice& operator=(const ClickWaitNotice&) = delete;

 private:
  Platform& platform_;
};

void toggle(EngineContext& context, Layer& layer) {
  if (layer.isShown)
    layer.Hide(context);
  else
    layer.Show(context);
}

}  // namespace

// The skip that Tab latched ends; Ctrl held still counts until it is let go.
void stopLatchedSkip(EngineContext& context) {
  if (context.skipRead) {
    context.skipRead = 0;
    context.window->skipChanged(false);
  }
  if (!context.fastForward || context.ctrlHeld) return;
  context.fastForward = false;
  context.window->fastForwardChanged(false);
}

int clickWait(EngineContext& context, Layer& textLayer, ScenarioState& state, bool* loadApplied,
              FastForward fastForward) {
  Platform& platform = *context.window;
  const bool fastForwardPasses = fastForward == FastForward::Passes;
  if (!fastForwardPasses) stopLatchedSkip(context);
  const Cursor previous = platform.setCursor(context.waitCursor);
  const ClickWaitNotice notice(platform, context.pageText);
  // A skip of read pages stops here when this page is new.
  if (context.pageReached) context.pageReached(state.cursor);
  context.clickWaitActive = 1;
  const bool wasShown = textLayer.isShown != 0;
  // Starts disarmed: a right button already held changes nothing until released.
  bool toggleArmed = false;
  // Keys pressed before the wait (while the text was typed) do not end it.
  context.clickRequested = 0;
  context.textToggleRequested = 0;
  const uint32_t start = platform.tickCount();
  const uint32_t autoPause = autoPauseMs(context);
  uint32_t autoFrom = start;

  while (!context.leftButtonDown && !context.clickRequested && !context.quitRequested) {
    // The player reading back through earlier pages holds the wait.
    if (fastForwardPasses && context.fastForward && !context.backlogOpen &&
        platform.tickCount() - start >= kFastForwardPageMs)
      break;
    // Auto mode's pause counts from when the player last looked away: it
    // waits while they read back or have hidden the text.
    const uint32_t now = platform.tickCount();
    if (!context.autoMode || context.backlogOpen || (textLayer.isShown != 0) != wasShown)
      autoFrom = now;
    else if (now - autoFrom >= autoPause)
      break;
    if ((context.rightButtonDown && toggleArmed) || context.textToggleRequested) {
      toggle(context, textLayer);
      toggleArmed = false;
      context.textToggleRequested = 0;
    }
    if (!context.rightButtonDown) toggleArmed = true;
    if (context.loadRequested) {
      const int result = applyLoad(context, state);
      if (loadApplied) *loadApplied = true;
      platform.setCursor(previous);
      context.clickWaitActive = 0;
      return result;
    }
    if (!pumpMessages(platform)) {
      platform.setCursor(previous);
      return 0;
    }
    platform.sleepInClickWait(kPollInterval);
  }
  while (context.leftButtonDown && !context.quitRequested) {
    if (!pumpMessages(platform)) {
      platform.setCursor(previous);
      return 0;
    }
    platform.sleepInClickWait(kPollInterval);
  }

  context.clickRequested = 0;
  if (wasShown)
    textLayer.Show(context);
  else
    textLayer.Hide(context);
  platform.setCursor(previous);
  context.clickWaitActive = 0;
  return 1;
}

}  // namespace rk
