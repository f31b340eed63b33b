// The window's size and full-screen state, and the music volume, remembered
// across runs in a small readable file, $XDG_CONFIG_HOME/rinkaden/window.conf
// (default ~/.config):
//
//   version=1
//   scale=2
//   fullscreen=0
//   volume=10
//
// A file without a volume line plays the music at full volume.
// Nothing of the game itself is kept here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rk::desktop {

struct WindowSettings {
  int scale = 1;            // whole scale of the window's picture, at least 1
  bool fullScreen = false;
  int volume = 10;          // the music's, 0 to 10
  bool operator==(const WindowSettings&) const = default;
};

constexpr int kWindowSettingsVersion = 1;
constexpr int kLargestRememberedScale = 1000;  // far past any screen; no overflow when multiplied

struct ParsedWindowSettings {
  std::optional<WindowSettings> settings;  // empty when the text is not usable
  std::string problem;                     // why not, for the warning
};

// Reads the file's text. Unknown keys are skipped (a later version may add
// some); a text without a version, scale and fullscreen line, with a bad
// line or value, or from a newer version is refused.
ParsedWindowSettings parseWindowSettings(std::string_view text);
std::string formatWindowSettings(const WindowSettings& settings);

// The remembered settings under configRoot/rinkaden/; empty when there are
// none. A file that cannot be used is left alone and named in one warning.
std::optional<WindowSettings> loadWindowSettings(const std::string& configRoot, std::string* warning);
// Writes them atomically (a temporary file renamed over the old one); false with error when it cannot.
bool saveWindowSettings(const std::string& configRoot, const WindowSettings& settings, std::string* error);
// Changes what is remembered (the defaults when nothing usable is) and writes
// it back, so each setting keeps the others.
bool updateWindowSettings(const std::string& configRoot, const std::function<void(WindowSettings&)>& change,
                          std::string* error);

}  // namespace rk::desktop
