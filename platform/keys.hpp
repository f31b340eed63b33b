// The keys and wheel turns that reach the window procedure: the few a player
// uses to read, named apart from any backend's key codes.
#pragma once

#include <cstdint>

namespace rk {

// The param of a KeyDown or KeyUp message.
enum class Key : uint32_t {
  Unknown,
  Return,    // Return and keypad Enter
  Space,
  Escape,
  PageUp,
  PageDown,
  Up,
  Down,
  Left,
  Right,
  Tab,
  Ctrl,      // either Ctrl
  C,
  F11,
  F12,
  Print,
  A,         // auto mode on and off
  M,         // music muted and back
  Minus,     // music softer (either minus key)
  Plus,      // music louder (plus, equals or the keypad's plus)
  Digit1,    // Digit1 + n - 1 for the digit n, 1 to 9
  Digit9 = Digit1 + 8,
};

// The param of a MouseWheel message.
enum : uint32_t { kWheelUp = 1, kWheelDown = 2 };

}  // namespace rk
