#include "text/click_wait.hpp"

#include "engine/context.hpp"
#include "graphics/layer.hpp"
#include "platform/pump.hpp"
#include "save/apply_load.hpp"

namespace rk {
namespace {

constexpr uint32_t kPollInterval = 10;

void toggle(EngineContext& context, Layer& layer) {
  if (layer.isShown)
    layer.Hide(context);
  else
    layer.Show(context);
}

}  // namespace

int clickWait(EngineContext& context, Layer& textLayer, ScenarioState& state) {
  Platform& platform = *context.window;
  const Cursor previous = platform.setCursor(context.waitCursor);
  context.clickWaitActive = 1;
  const bool wasShown = textLayer.isShown != 0;
  // Starts disarmed: a right button already held changes nothing until released.
  bool toggleArmed = false;

  while (!context.leftButtonDown && !context.quitRequested) {
    if (context.rightButtonDown && toggleArmed) {
      toggle(context, textLayer);
      toggleArmed = false;
    }
    if (!context.rightButtonDown) toggleArmed = true;
    if (context.loadRequested) {
      const int result = applyLoad(context, state);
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

  if (wasShown)
    textLayer.Show(context);
  else
    textLayer.Hide(context);
  platform.setCursor(previous);
  context.clickWaitActive = 0;
  return 1;
}

}  // namespace rk
