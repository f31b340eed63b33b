// The screen surface (the 8-bit back buffer) and the screen's palette.
#pragma once

namespace rk {

struct EngineContext;

// Sets the display up once, after the window is shown. Returns 1.
int setUpDisplay(EngineContext& context);
// Copies the whole back buffer to the window.
void paintWindow(EngineContext& context);
// Answers the palette messages. Returns 1.
int realizeScreenPalette(EngineContext& context);
// Gives the display objects back at a confirmed Exit; drawing stops for good.
void releaseDisplay(EngineContext& context);

}  // namespace rk
