// Screen transitions: reveals that bring the back buffer to the window piece
// by piece, and pans that scroll a picture larger than the screen into view.
//
// Every step reads the clock, draws, then pumps messages and sleeps 1 ms
// until the step's time has passed (at least once, however long the drawing
// took). Each returns 0 as soon as a pump sees the quit message, else 1.
#pragma once

#include <cstdint>

#include "graphics/display.hpp"

namespace rk {

// Four steps of 20 ms, each showing one 8 x 8 quarter of every 16 x 16 cell.
int checkerReveal(Display& context);
// 120 steps of 2 ms: 2-row strips sweeping in from the top and the bottom.
int crossRowWipe(Display& context);
// 80 steps of 5 ms: 4-column strips sweeping in from the left and the right.
int crossColumnWipe(Display& context);

// The pans draw the picture file at (x, y) of an off-screen picture of its
// own size (making its colours the screen's), reveal the first view with
// checkerReveal, then scroll the window and the back buffer 2 pixels every
// 20 ms until the far edge of the picture is in view. A picture whose size
// cannot be read, or whose off-screen picture cannot be made, ends the pan at
// once with 1.
int panToTop(Display& context, const char* name, int x, int y);
int panToBottom(Display& context, const char* name, int x, int y);
int panToLeft(Display& context, const char* name, int x, int y);
int panToRight(Display& context, const char* name, int x, int y);

}  // namespace rk
