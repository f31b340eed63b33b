/*
 * Applies the text speed and music switch the backend remembered, and sets and remembers them when
 * the player picks from the menu. setTextSpeed stores the speed and checks the menu item for 0, 5
 * or 20; any other value leaves all three unchecked. Each choose call remembers only the field it
 * changes, passing std::nullopt for the other.
 */
#include "shell/remembered_choices.hpp"

#include "engine/context.hpp"
#include "music/music_player.hpp"
#include "resources/menu_ids.hpp"

namespace rk {
namespace {

void setTextSpeed(EngineContext& context, int32_t speed) {
  context.textSpeed = speed;
  context.window->checkMenuItem(kCmdTextFast, speed == 0);
  context.window->checkMenuItem(kCmdTextMedium, speed == 5);
  context.window->checkMenuItem(kCmdTextSlow, speed == 20);
}

void setMusic(EngineContext& context, bool on) {
  // Without a music player the switch is only remembered.
  if (!context.musicPlayer) return;
  if (on)
    context.musicPlayer->switchOn(context);
  else
    context.musicPlayer->switchOff(context);
}

}  // namespace

void applyRememberedChoices(EngineContext& context) {
  const RememberedChoices choices = context.window->rememberedChoices();
  if (choices.textSpeed) setTextSpeed(context, *choices.textSpeed);
  // Music is on at the start: only a switch to off changes anything.
  if (choices.music == false) setMusic(context, false);
}

void chooseTextSpeed(EngineContext& context, int32_t speed) {
  setTextSpeed(context, speed);
  context.window->rememberChoices(RememberedChoices{speed, std::nullopt});
}

void chooseMusic(EngineContext& context, bool on) {
  setMusic(context, on);
  context.window->rememberChoices(RememberedChoices{std::nullopt, on});
}

}  // namespace rk
