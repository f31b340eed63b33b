/*
 * Keeps SDL's game controller subsystem started and an open handle for each attached pad, keyed by
 * joystick instance id. deviceEvent opens a pad on its added event and closes it on removal, and
 * stop closes them all and quits the subsystem. buttonOf maps SDL's button codes to the game's
 * PadButton values, whichever pad sent them.
 */
#include "platform/sdl/gamepad.hpp"

#include <SDL.h>

#include <cstdio>

namespace rk {

void Gamepads::start() {
  // A second start is ignored, so the subsystem is initialized once until stop.
  if (started_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "rinkaden: gamepads cannot be used: %s\n", SDL_GetError());
    return;
  }
  started_ = true;
}

void Gamepads::stop() {
  for (const auto& [instance, pad] : open_) SDL_GameControllerClose(pad);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool Gamepads::deviceEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // The event names the device by index; once open, events name its instance.
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) {
      std::fprintf(stderr, "rinkaden: a gamepad cannot be opened: %s\n", SDL_GetError());
      return true;
    }
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // If that instance is already in the map, the new handle is closed so each pad keeps only one.
    if (!open_.emplace(instance, pad).second) SDL_GameControllerClose(pad);  // already open
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // A removal event already carries the instance id, which matches the map's key directly.
    if (const auto it = open_.find(event.cdevice.which); it != open_.end()) {
      SDL_GameControllerClose(it->second);
      open_.erase(it);
    }
    return true;
  }
  return false;
}

std::optional<PadButton> Gamepads::buttonOf(const SDL_Event& event) {
  // Press and release map alike; the caller tells them apart by event type.
  if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP) return std::nullopt;
  switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace rk
