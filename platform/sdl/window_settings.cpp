/*
 * Reads and writes the window's remembered settings as key=value lines in one file, window.conf,
 * kept as a value of the folder store in the rinkaden folder under the config root.
 * parseWindowSettings checks each line and every range, then returns either the settings or the
 * reason they are refused. formatWindowSettings writes the four lines that the parser reads back.
 * loadWindowSettings stays quiet when nothing is saved yet and sets a warning otherwise.
 * updateWindowSettings loads, changes and saves in one step, so writing one setting keeps the
 * others.
 */
#include "platform/sdl/window_settings.hpp"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/settings_store.hpp"

namespace rk::desktop {
namespace {

// Both the store key, and so the folder under the config root, and part of the path shown in
// warnings.
constexpr const char* kKey = "rinkaden";
constexpr const char* kFileName = "window.conf";
// A larger file comes back from queryValue as TooLarge, which loadWindowSettings reports as
// unreadable.
constexpr size_t kLargestFile = 4096;  // a hand-edited file with comments fits easily

// A small whole number written as plain digits; empty otherwise.
std::optional<int> wholeNumber(std::string_view text) {
  // Nine digits at most keeps the value under 10^9, inside int, so the loop cannot overflow.
  // Because '-' is refused, no value is ever negative.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view trimmed(std::string_view text) {
  // Carriage returns are trimmed too, so a file saved with CRLF line ends parses the same. An
  // all-blank line becomes empty.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

ParsedWindowSettings refused(std::string problem) { return ParsedWindowSettings{std::nullopt, std::move(problem)}; }

}  // namespace

ParsedWindowSettings parseWindowSettings(std::string_view text) {
  std::optional<int> version, scale, fullScreen, volume;
  size_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without a newline is still read, and then the loop ends.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return refused("line " + std::to_string(lineNumber) + " has no '='");
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::optional<int> value = wholeNumber(trimmed(line.substr(equals + 1)));
    // An unknown key is skipped before its value is checked, so "colour=red" passes while
    // "scale=big" is refused. "scale = 3" trims to key "scale" and value 3.
    std::optional<int>* slot = key == "version" ? &version : key == "scale" ? &scale
                             : key == "fullscreen" ? &fullScreen : key == "volume" ? &volume : nullptr;
    if (!slot) continue;  // a key of a later version, or a note of the player's
    if (!value) return refused("line " + std::to_string(lineNumber) + " has no whole number");
    *slot = value;
  }
  // lineNumber stays 0 only for empty text; text that holds only comments or blank lines gets the
  // second message.
  if (!version) return refused(lineNumber == 0 ? "it is empty" : "it has no version line");
  if (*version > kWindowSettingsVersion)
    return refused("it is from a newer version (" + std::to_string(*version) + ")");
  if (*version < 1) return refused("its version is not valid");
  if (!scale || *scale < 1 || *scale > kLargestRememberedScale) return refused("it has no usable scale");
  // Only the upper bound needs a check, because wholeNumber never yields a negative value.
  if (!fullScreen || *fullScreen > 1) return refused("its fullscreen line is not 0 or 1");
  if (volume && *volume > 10) return refused("its volume is not 0 to 10");
  // A missing volume line gives 10, the full volume.
  return ParsedWindowSettings{WindowSettings{*scale, *fullScreen == 1, volume.value_or(10)}, {}};
}

// Always writes all four lines, with the current version, so a saved file passes
// parseWindowSettings.
std::string formatWindowSettings(const WindowSettings& settings) {
  return "version=" + std::to_string(kWindowSettingsVersion) + "\nscale=" + std::to_string(settings.scale) +
         "\nfullscreen=" + (settings.fullScreen ? "1" : "0") + "\nvolume=" + std::to_string(settings.volume) + "\n";
}

// path is built only for the warnings. A missing folder, or a missing file inside it, is NotFound
// and gives no warning. Any other failure, including a file over kLargestFile, names the file in
// the warning.
std::optional<WindowSettings> loadWindowSettings(const std::string& configRoot, std::string* warning) {
  const std::string path = configRoot + "/" + kKey + "/" + kFileName;
  StoreResult result;
  std::unique_ptr<SettingsKey> key = makeFolderSettingsStore(configRoot)->openKey(kKey, &result);
  if (!key) {
    if (result.status != StoreStatus::NotFound) *warning = path + " cannot be read (" + result.error + ")";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(kLargestFile);
  result = key->queryValue(kFileName, bytes);
  if (result.status == StoreStatus::NotFound) return std::nullopt;
  if (!result.ok()) {
    *warning = path + " cannot be read (" + result.error + ")";
    return std::nullopt;
  }
  const ParsedWindowSettings parsed =
      parseWindowSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), result.size));
  if (!parsed.settings) *warning = path + " is not used: " + parsed.problem;
  return parsed.settings;
}

bool saveWindowSettings(const std::string& configRoot, const WindowSettings& settings, std::string* error) {
  StoreResult result;
  // createKey makes the folders on the way. When it fails, result already holds its reason, which
  // goes into error below.
  std::unique_ptr<SettingsKey> key = makeFolderSettingsStore(configRoot)->createKey(kKey, &result);
  if (key) {
    const std::string text = formatWindowSettings(settings);
    result = key->setValue(kFileName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  if (!result.ok()) *error = result.error;
  return result.ok();
}

bool updateWindowSettings(const std::string& configRoot, const std::function<void(WindowSettings&)>& change,
                          std::string* error) {
  // The warning is dropped. An unusable or missing file leaves the defaults for change to edit,
  // and the save then replaces the file.
  std::string warning;  // an unusable file is replaced
  WindowSettings settings = loadWindowSettings(configRoot, &warning).value_or(WindowSettings{});
  change(settings);
  return saveWindowSettings(configRoot, settings, error);
}

}  // namespace rk::desktop
