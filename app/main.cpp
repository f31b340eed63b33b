// The game: runs the story in the working directory in a desktop window.
// Command-line arguments are not read.
#include <cstdlib>
#include <iostream>

#include "platform/sdl/sdl_platform.hpp"
#include "shell/entry.hpp"

namespace {

// The launcher's word to a player who started it from the desktop, where
// nobody reads standard error: RINKADEN_NOTICE holds a code page 932 text,
// which the game shows in its message box instead of playing.
int showNotice(rk::SdlPlatform& platform, const char* text) {
  if (!platform.createMainWindow("RIN BY Vask", "Rinkaden", nullptr, nullptr)) return 1;
  platform.showMainWindow();
  platform.messageBox(text, "Rinkaden", rk::kMbIconExclamation);
  return 0;
}

}  // namespace

// Exit status: 0 when the story ended or the player left it, 1 when the
// game stopped on an error (each is told on standard error as it is shown).
int main() {
  rk::SdlPlatform platform;
  if (const char* notice = std::getenv("RINKADEN_NOTICE")) return showNotice(platform, notice);
  rk::RunReport report;
  rk::WinMain(platform, &report);
  if (report.otherCopyRunning)
    std::cerr << "rinkaden: a copy of the game is already running for this user and display; "
                 "its window was raised (it may be playing another story)\n";
  return report.stoppedOnError ? 1 : 0;
}
