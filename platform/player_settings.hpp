// What the player chose and the program keeps for the next run, in a small
// readable file, $XDG_CONFIG_HOME/rinkaden/settings.conf (default ~/.config):
//
//   version=1
//   scale.1920x1080=2      the window's scale on a screen of that size
//   fullscreen=0
//   textspeed=fast         fast, medium or slow
//   music=1
//   volume=10              the music's volume, 0 to 10
//
// Every line but the version may be missing: nothing is then remembered of
// it. Keys this version does not know are skipped and written back as they
// were, so a later version's values survive. Nothing of the story is kept here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

namespace rk {

struct ScreenScale {
  int screenWidth = 0, screenHeight = 0;
  int scale = 1;
  bool operator==(const ScreenScale&) const = default;
};

struct PlayerSettings {
  std::vector<ScreenScale> screenScales;  // the oldest first
  // The scale the older window.conf kept, for a screen it did not name.
  std::optional<int> anyScreenScale;
  bool fullScreen = false;
  std::optional<int> textSpeed;  // the engine's delay per character: 0, 5 or 20
  std::optional<bool> music;
  std::optional<int> volume;  // 0 to kMaxMusicVolume
  std::vector<std::pair<std::string, std::string>> otherValues;  // keys of a later version
  bool operator==(const PlayerSettings&) const = default;

  // The scale remembered for a screen of this size, else the older file's
  // scale; 0 when there is neither.
  int scaleFor(int screenWidth, int screenHeight) const;
  // Replaces the scale of this screen, or adds it (the oldest screen goes
  // when kRememberedScreens are already kept).
  void rememberScale(int screenWidth, int screenHeight, int scale);
};

constexpr int kPlayerSettingsVersion = 1;
constexpr int kLargestRememberedScale = 1000;  // far past any screen; no overflow when multiplied
constexpr size_t kRememberedScreens = 16;

struct ParsedPlayerSettings {
  std::optional<PlayerSettings> settings;  // empty when the text is not usable
  std::string problem;                     // why not, for the warning
};

// Reads the file's text. A text without a version line, with a bad line or
// value, or from a newer version is refused.
ParsedPlayerSettings parsePlayerSettings(std::string_view text);
std::string formatPlayerSettings(const PlayerSettings& settings);

// The remembered settings under configRoot/rinkaden/ (settings.conf, or the
// older window.conf while there is no settings.conf); empty when there are
// none. A file that cannot be used is left alone and named in one warning.
std::optional<PlayerSettings> loadPlayerSettings(const std::string& configRoot, std::string* warning);
// Writes settings.conf atomically (a temporary file renamed over the old
// one, no link followed); false with error when it cannot.
bool savePlayerSettings(const std::string& configRoot, const PlayerSettings& settings, std::string* error);

// Reads the settings under configRoot (none, or a file that cannot be used,
// gives the defaults), lets change alter them and writes them back, so the
// values change does not touch are kept; false with error when it cannot write.
bool updatePlayerSettings(const std::string& configRoot, const std::function<void(PlayerSettings&)>& change,
                          std::string* error);

// The menu choices kept under configRoot, for a backend's rememberedChoices;
// a file that cannot be used gives none and its warning.
RememberedChoices loadRememberedChoices(const std::string& configRoot, std::string* warning);
// Changes the choices that are set and keeps the rest of the file; false with
// error when it cannot be written.
bool saveRememberedChoices(const std::string& configRoot, const RememberedChoices& choices, std::string* error);

}  // namespace rk
