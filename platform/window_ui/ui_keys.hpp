// The keys that the window, its menus and boxes tell apart, whatever a
// backend calls them.
#pragma once

namespace rk::desktop {

// What the menus and boxes answer to.
enum class UiKey { Left, Right, Up, Down, Enter, Escape, Letter };

enum class WindowKey {
  Other, Alt, Ctrl, Enter, Space, Escape, Tab, PageUp, PageDown, Left, Right, Up, Down,
  F4, F10, F11, F12, PrintScreen, Minus, Plus,
  Letter,  // KeyStroke::letter holds 'a' to 'z'
  Digit,   // KeyStroke::digit holds 1 to 9
};

struct KeyStroke {
  WindowKey key = WindowKey::Other;
  char letter = 0;
  int digit = 0;
  bool alt = false;
  bool repeat = false;
};

}  // namespace rk::desktop
