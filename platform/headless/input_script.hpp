// The scripted input of a headless run: one action a line, used strictly in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

enum class InputKind { Click, RightClick, Choose, Ok, Cancel, Menu, Close, Sleep, Key, KeyDown, KeyUp, Wheel,
                       Pad, PadDown, PadUp };

struct InputAction {
  InputKind kind = InputKind::Click;
  // Choose: button from 1; Menu: command identifier; Sleep: milliseconds;
  // Key, KeyDown, KeyUp: a Key; Wheel: kWheelUp or kWheelDown; Pad, PadDown,
  // PadUp: a PadButton
  uint32_t value = 0;
  int line = 0;        // where it stood in the input, for messages
};

struct InputScript {
  std::vector<InputAction> actions;
  std::string error;  // empty when the whole text was understood
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// Reads the input format: `click`, `rclick`, `choose N`, `ok`, `cancel`,
// `menu ID` (or a name: `menu save N`, `menu load N`, `menu music on|off`,
// `menu speed fast|medium|slow`, `menu exit`, `menu help`), `close`, `sleep MS`, `key NAME`, `key NAME down|up`,
// `wheel up|down`, `pad BUTTON`, `pad BUTTON down|up`, `auto` (the key A);
// `#` starts a comment. Stops at the first
// line it cannot understand and says why.
InputScript parseInputScript(std::string_view text);

}  // namespace rk
