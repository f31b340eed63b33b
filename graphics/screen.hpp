// Screen-level operations: bringing the back buffer to the window, and fills.
#pragma once

#include "graphics/display.hpp"
#include "graphics/image.hpp"

namespace rk {

// Copies a rectangle of the back buffer to the same place on the window and
// lets the platform show it. Does nothing once the display is released.
void presentRect(Display& context, int x, int y, int width, int height);

// Presents every size x size cell at (offsetX + i * stride, offsetY + j * stride)
// at once, as presentRect a cell would.
void presentCells(Display& context, int offsetX, int offsetY, int stride, int size);

// The whole back buffer to the window.
void PresentScreen(Display& context);

// A solid rectangle over the pixels x .. x + width - 1, y .. y + height - 1.
void FillBox(DrawTarget target, int x, int y, int width, int height, ColorRef color);

}  // namespace rk
