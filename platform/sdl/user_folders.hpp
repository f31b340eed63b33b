// Where the desktop keeps a user's settings, as the freedesktop.org base
// directories say.
#pragma once

#include <string>

namespace rk::desktop {

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::string configHome();

}  // namespace rk::desktop
