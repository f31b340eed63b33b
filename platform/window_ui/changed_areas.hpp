// What changed between the picture last shown and the one to show next, so
// that only those parts travel to the window: a typed character is a few
// hundred pixels, not the whole window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_ui/desktop_canvas.hpp"

namespace rk::desktop {

// Rows are looked at in bands this tall; a band's changes become one rectangle.
constexpr int kChangeBandHeight = 16;

// Compares picture with shown (both width x height, same layout), copies
// what differs into shown, and returns rectangles covering every change:
// at most one a band, none when nothing changed.
std::vector<Rect> takeChanges(const uint32_t* picture, uint32_t* shown, int width, int height);

}  // namespace rk::desktop
