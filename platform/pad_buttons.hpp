// The gamepad buttons a player uses, named apart from any backend's codes,
// and what each stands for: backends turn a button into the key or mouse
// button it means, so the game needs no paths of its own for the pad.
#pragma once

#include <cstdint>

#include "platform/keys.hpp"

namespace rk {

enum class PadButton : uint32_t {
  A,  // the south button
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};

// Where the player reads: the key a button stands for. A and B are the left
// and right mouse buttons and Start opens the menu bar, so they have none.
inline Key readingKeyOf(PadButton button) {
  switch (button) {
    case PadButton::X: return Key::PageUp;  // opens the backlog
    case PadButton::Y: return Key::Tab;     // fast-forward on and off
    case PadButton::Back: return Key::A;    // auto mode on and off
    case PadButton::LeftShoulder: return Key::PageUp;
    case PadButton::RightShoulder: return Key::PageDown;
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    default: return Key::Unknown;
  }
}

// In the menu, a message box or the choice dialog: the d-pad moves, A
// presses the focused button and B cancels.
inline Key focusKeyOf(PadButton button) {
  switch (button) {
    case PadButton::A: return Key::Return;
    case PadButton::B: return Key::Escape;
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    default: return Key::Unknown;
  }
}

}  // namespace rk
