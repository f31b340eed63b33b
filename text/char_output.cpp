#include "text/char_output.hpp"

#include "engine/context.hpp"
#include "graphics/color_map.hpp"
#include "platform/pump.hpp"
#include "text/font.hpp"

namespace rk {

namespace {
constexpr uint32_t kBacklogPollMs = 10;
}  // namespace

int drawChar(const TextFont& font, EngineContext& context, int x, int y, const uint8_t* bytes,
             int count, uint32_t delay) {
  Platform& platform = *context.window;
  // Measured from before the drawing, so drawing time counts towards the delay.
  const uint32_t start = platform.tickCount();
  if (context.displayAlive()) {
    // The window shows the colour the back buffer gets, so the next present
    // changes nothing.
    const BackBuffer& back = *context.backDc;
    const uint32_t shown = colorOfIndex(back, nearestColorIndex(back, kTextColor));
    drawTextAt(font, DrawTarget::of(context.windowDc), x, y, bytes, count, shown);
    platform.windowChanged();
    drawTextAt(font, DrawTarget::of(context.backDc), x, y, bytes, count);
  }
  // A busy wait that keeps the window responsive; elapsed time is compared
  // so the delay ends across the counter's wrap too. The backlog opened
  // here holds the typing until it closes.
  context.backlogAllowed = 1;
  int result = 1;
  for (;;) {
    if (!pumpMessages(platform)) {
      result = 0;
      break;
    }
    if (context.backlogOpen) {
      platform.sleep(kBacklogPollMs);
      continue;
    }
    if (context.fastForward || context.clickRequested || platform.tickCount() - start >= delay) break;
  }
  context.backlogAllowed = 0;
  return result;
}

}  // namespace rk
