// Cut-out overlays: 8-bit BMP pictures laid over the back buffer, with
// index 4 letting the picture underneath show through.
#pragma once

#include <cstdint>

#include "graphics/display.hpp"

namespace rk {

// The key index: overlay pixels of this value are holes.
constexpr uint8_t kOverlayTransparentIndex = 4;

// Writes the overlay's indices straight into the back buffer with its
// top-left corner at (x, y), as they are (its colour table is not used).
// An overlay reaching past the right or bottom edge is refused; one reaching
// past the left or top edge is cut there. 1 after drawing, 0 after a message.
int nuki_load(Display& context, const char* name, int x, int y);

}  // namespace rk
