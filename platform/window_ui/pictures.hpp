// The pictures of our own that the desktop shows: the message box icons, the
// window icon and the wait cursor, drawn in code.
#pragma once

#include <cstdint>

#include "platform/window_ui/desktop_canvas.hpp"

namespace rk::desktop {

constexpr int kIconSize = 32;

// The icon for a message box type (0x10 stop, 0x20 question, 0x30 exclamation,
// 0x40 information); an empty picture when the type asks for none.
Picture messageBoxIcon(uint32_t type);

Picture windowIcon();

// An hourglass; hotX and hotY receive the point that clicks.
Picture waitCursorPicture(int& hotX, int& hotY);

}  // namespace rk::desktop
