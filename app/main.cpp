// The game: runs the story in the working directory in a desktop window.
// Command-line arguments are not read.
#include "platform/sdl/sdl_platform.hpp"
#include "shell/entry.hpp"

int main() {
  rk::SdlPlatform platform;
  return rk::WinMain(platform);
}
