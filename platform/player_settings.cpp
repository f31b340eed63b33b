/*
 * Reads and writes the player's settings file as key=value lines, through a SettingsKey of the
 * folder settings store under configRoot. parsePlayerSettings refuses the whole text over any bad
 * line for a known key. It keeps unknown keys in otherValues, up to a byte limit, and
 * formatPlayerSettings writes them back after the known keys. loadPlayerSettings reads
 * settings.conf, or window.conf only when settings.conf is not found at all. updatePlayerSettings
 * loads, lets a callback change the settings, then saves them, and saveRememberedChoices goes
 * through it.
 */
#include "platform/player_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/settings_store.hpp"

namespace rk {
namespace {

// The folder under configRoot that holds both files.
constexpr const char* kKey = "rinkaden";
constexpr const char* kFileName = "settings.conf";
constexpr const char* kOlderFileName = "window.conf";  // before it held more than the window
// Length of the buffer given to queryValue.
constexpr size_t kLargestFile = 8192;      // a hand-edited file with comments fits easily
// Limit on the total length of kept unknown lines, so that what is written back can be read again.
constexpr size_t kLargestOtherValues = 2048;  // so that what is written back can be read again
constexpr int kLargestScreenSide = 100000;

struct TextSpeedName {
  const char* name;
  int speed;
};
constexpr TextSpeedName kTextSpeeds[] = {{"fast", 0}, {"medium", 5}, {"slow", 20}};

// A small whole number written as plain digits; empty otherwise.
std::optional<int> wholeNumber(std::string_view text) {
  // At most nine digits, so the value is at most 999,999,999 and fits an int. Signs and inner
  // spaces are refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view trimmed(std::string_view text) {
  // Carriage returns are trimmed too, so files with CRLF line ends parse.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "1920x1080" -> the screen's size; false when it is not one.
bool screenSize(std::string_view text, int& width, int& height) {
  // Splits at the first 'x'. For example, "1920x1080" gives 1920 and 1080, while "x1080" fails on
  // its empty width.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const std::optional<int> w = wholeNumber(text.substr(0, x)), h = wholeNumber(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargestScreenSide || *h > kLargestScreenSide) return false;
  width = *w;
  height = *h;
  return true;
}

// An empty optional is no usable scale.
bool usableScale(std::optional<int> scale) { return scale && *scale >= 1 && *scale <= kLargestRememberedScale; }

ParsedPlayerSettings refused(std::string problem) { return ParsedPlayerSettings{std::nullopt, std::move(problem)}; }

std::optional<PlayerSettings> loadFile(SettingsKey& key, const std::string& name, const std::string& path,
                                       std::string* warning, bool* found) {
  std::vector<uint8_t> bytes(kLargestFile);
  const StoreResult result = key.queryValue(name, bytes);
  *found = result.status != StoreStatus::NotFound;
  if (!*found) return std::nullopt;
  if (!result.ok()) {
    *warning = path + " cannot be read (" + result.error + ")";
    return std::nullopt;
  }
  // Only the result.size bytes that were read are parsed.
  const ParsedPlayerSettings parsed =
      parsePlayerSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), result.size));
  if (!parsed.settings) *warning = path + " is not used: " + parsed.problem;
  return parsed.settings;
}

}  // namespace

// An exact screen size match comes first, then the older file's scale, then 0.
int PlayerSettings::scaleFor(int screenWidth, int screenHeight) const {
  for (const ScreenScale& known : screenScales)
    if (known.screenWidth == screenWidth && known.screenHeight == screenHeight) return known.scale;
  return anyScreenScale.value_or(0);
}

void PlayerSettings::rememberScale(int screenWidth, int screenHeight, int scale) {
  // Removing before pushing moves a rescaled screen to the newest end.
  std::erase_if(screenScales, [&](const ScreenScale& known) {
    return known.screenWidth == screenWidth && known.screenHeight == screenHeight;
  });
  screenScales.push_back(ScreenScale{screenWidth, screenHeight, scale});
  // For example, a 17th screen erases the first, oldest entry.
  if (screenScales.size() > kRememberedScreens)
    screenScales.erase(screenScales.begin(), screenScales.end() - kRememberedScreens);
}

ParsedPlayerSettings parsePlayerSettings(std::string_view text) {
  std::optional<int> version;
  PlayerSettings settings;
  size_t otherBytes = 0;
  size_t lineNumber = 0;
  // Each pass takes one line; a last line without '\n' is taken too.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    // Blank and comment lines are counted too, so the number matches the file.
    const std::string at = "line " + std::to_string(lineNumber);
    if (equals == std::string_view::npos) return refused(at + " has no '='");
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const std::optional<int> number = wholeNumber(value);
    int width = 0, height = 0;
    if (key == "version") {
      if (!number) return refused(at + " has no whole number");
      // For a repeated key the last line wins; for scale.WxH, rememberScale replaces the earlier
      // entry.
      version = number;
    } else if (key == "scale") {
      if (!usableScale(number)) return refused(at + " has no usable scale");
      settings.anyScreenScale = number;
    } else if (key.starts_with("scale.")) {
      // The substring drops "scale." and leaves the screen size.
      if (!screenSize(key.substr(6), width, height)) return refused(at + " names no screen size");
      if (!usableScale(number)) return refused(at + " has no usable scale");
      settings.rememberScale(width, height, *number);
    } else if (key == "fullscreen" || key == "music") {
      // Numbers are never negative, so only 0 and 1 pass.
      if (!number || *number > 1) return refused(at + " is not 0 or 1");
      if (key == "music")
        settings.music = *number == 1;
      else
        settings.fullScreen = *number == 1;
    } else if (key == "volume") {
      if (!number || *number > kMaxMusicVolume) return refused(at + " is not a volume from 0 to " + std::to_string(kMaxMusicVolume));
      settings.volume = number;
    } else if (key == "textspeed") {
      // Names must match exactly, so "Fast" is refused.
      const auto named = std::find_if(std::begin(kTextSpeeds), std::end(kTextSpeeds),
                                      [&](const TextSpeedName& speed) { return value == speed.name; });
      if (named == std::end(kTextSpeeds)) return refused(at + " is not fast, medium or slow");
      settings.textSpeed = named->speed;
    } else if (otherBytes + line.size() <= kLargestOtherValues) {
      // A key of a later version, or a note of the player's: kept as it is.
      otherBytes += line.size();
      // Unknown lines past the limit are dropped without refusing the file.
      settings.otherValues.emplace_back(key, value);
    }
  }
  // lineNumber is 0 only for empty text; a text of only comments has no version line.
  if (!version) return refused(lineNumber == 0 ? "it is empty" : "it has no version line");
  if (*version > kPlayerSettingsVersion) return refused("it is from a newer version (" + std::to_string(*version) + ")");
  if (*version < 1) return refused("its version is not valid");
  return ParsedPlayerSettings{std::move(settings), {}};
}

std::string formatPlayerSettings(const PlayerSettings& settings) {
  // The current version always comes first, whatever version was read.
  std::string text = "version=" + std::to_string(kPlayerSettingsVersion) + "\n";
  if (settings.anyScreenScale) text += "scale=" + std::to_string(*settings.anyScreenScale) + "\n";
  for (const ScreenScale& known : settings.screenScales)
    text += "scale." + std::to_string(known.screenWidth) + "x" + std::to_string(known.screenHeight) + "=" +
            std::to_string(known.scale) + "\n";
  text += std::string("fullscreen=") + (settings.fullScreen ? "1" : "0") + "\n";
  // A textSpeed other than 0, 5 or 20 is not written at all.
  if (settings.textSpeed)
    for (const TextSpeedName& speed : kTextSpeeds)
      if (speed.speed == *settings.textSpeed) text += std::string("textspeed=") + speed.name + "\n";
  if (settings.music) text += std::string("music=") + (*settings.music ? "1" : "0") + "\n";
  if (settings.volume) text += "volume=" + std::to_string(*settings.volume) + "\n";
  // Unknown values are written in the order they were read, with keys and values trimmed.
  for (const auto& [key, value] : settings.otherValues) text += key + "=" + value + "\n";
  return text;
}

std::optional<PlayerSettings> loadPlayerSettings(const std::string& configRoot, std::string* warning) {
  // Used only in messages.
  const std::string folder = configRoot + "/" + kKey + "/";
  StoreResult result;
  std::unique_ptr<SettingsKey> key = makeFolderSettingsStore(configRoot)->openKey(kKey, &result);
  if (!key) {
    // A missing folder means no settings and gives no warning.
    if (result.status != StoreStatus::NotFound) *warning = folder + " cannot be read (" + result.error + ")";
    return std::nullopt;
  }
  bool found = false;
  std::optional<PlayerSettings> settings = loadFile(*key, kFileName, folder + kFileName, warning, &found);
  if (found) return settings;
  // The older file is read only when settings.conf is not found. Its scale line parses into
  // anyScreenScale.
  return loadFile(*key, kOlderFileName, folder + kOlderFileName, warning, &found);
}

bool savePlayerSettings(const std::string& configRoot, const PlayerSettings& settings, std::string* error) {
  StoreResult result;
  std::unique_ptr<SettingsKey> key = makeFolderSettingsStore(configRoot)->createKey(kKey, &result);
  if (key) {
    const std::string text = formatPlayerSettings(settings);
    result = key->setValue(kFileName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // When createKey fails, result still holds that failure.
  if (!result.ok()) *error = result.error;
  return result.ok();
}

RememberedChoices loadRememberedChoices(const std::string& configRoot, std::string* warning) {
  const std::optional<PlayerSettings> settings = loadPlayerSettings(configRoot, warning);
  if (!settings) return {};
  // Only text speed and music are menu choices; scales, full screen and volume stay out.
  return RememberedChoices{settings->textSpeed, settings->music};
}

bool updatePlayerSettings(const std::string& configRoot, const std::function<void(PlayerSettings&)>& change,
                          std::string* error) {
  // The load warning is dropped. The defaults plus the change are saved as settings.conf, which is
  // read from then on.
  std::string warning;  // a file that cannot be used gives way to one that can
  PlayerSettings settings = loadPlayerSettings(configRoot, &warning).value_or(PlayerSettings{});
  change(settings);
  return savePlayerSettings(configRoot, settings, error);
}

bool saveRememberedChoices(const std::string& configRoot, const RememberedChoices& choices, std::string* error) {
  return updatePlayerSettings(configRoot, [&](PlayerSettings& settings) {
    // Unset choices leave the file's values as they were.
    if (choices.textSpeed) settings.textSpeed = choices.textSpeed;
    if (choices.music) settings.music = choices.music;
  }, error);
}

}  // namespace rk
