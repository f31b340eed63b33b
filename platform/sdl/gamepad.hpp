// Gamepads through SDL's game controller API: each one plugged in is opened,
// also while the game runs, and let go when it is pulled out. Its buttons
// come as SDL events, which the platform turns into the keys and mouse
// buttons they stand for (platform/pad_buttons.hpp).
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/pad_buttons.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace rk {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads() { stop(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller service; pads already there arrive as events.
  void start();
  void stop();
  // Opens or lets go of a pad on its arrival or departure; false for other events.
  bool deviceEvent(const SDL_Event& event);
  // The button of a button event, if it is one the game uses.
  static std::optional<PadButton> buttonOf(const SDL_Event& event);

 private:
  bool started_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance
};

}  // namespace rk
