// What the desktop remembers for the player: the menu choices, kept in the
// settings file with the window's scale; the skip of pages read before, shown
// in the title.
#include <cstdio>
#include <string>

#include "platform/cp932_text.hpp"
#include "platform/player_settings.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/user_folders.hpp"

namespace rk {

RememberedChoices SdlPlatform::rememberedChoices() {
  std::string warning;  // the window, which reads the file first, has told of a file that cannot be used
  return loadRememberedChoices(desktop::configHome(), &warning);
}

void SdlPlatform::rememberChoices(const RememberedChoices& choices) {
  std::string error;
  if (!saveRememberedChoices(desktop::configHome(), choices, &error))
    std::fprintf(stderr, "rinkaden: the choice is not remembered: %s\n", error.c_str());
}

void SdlPlatform::skipChanged(bool on) {
  skipRead_ = on;
  if (display_ && titleRestoreAt_ == 0) display_->setTitle(utf8FromCp932(gameTitle()));
}

}  // namespace rk
