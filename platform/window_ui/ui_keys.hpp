// The keys that the desktop's menus and boxes answer to, apart from SDL.
#pragma once

namespace rk::desktop {

enum class UiKey { Left, Right, Up, Down, Enter, Escape, Letter };

}  // namespace rk::desktop
