// Screenshots: the game's picture as a PNG in the user's pictures folder.
#pragma once

#include <cstdint>
#include <string>

namespace rk::desktop {

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs in
// $XDG_CONFIG_HOME (default ~/.config), else ~/Pictures.
std::string picturesFolder();

struct ScreenshotResult {
  bool written = false;
  std::string file;   // the file's name, when written
  std::string error;  // why not, when not
};

// Writes the 640 x 465 frame to <pictures>/Rinkaden/<date and time>.png.
ScreenshotResult saveScreenshot(const uint32_t* frame);

}  // namespace rk::desktop
