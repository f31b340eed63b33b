#include "platform/sdl/user_folders.hpp"

#include <cstdlib>

namespace rk::desktop {

std::string configHome() {
  // A relative value is to be ignored, as if it were not set.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

}  // namespace rk::desktop
