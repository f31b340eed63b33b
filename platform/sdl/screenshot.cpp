/*
 * Saves a frame as a PNG named after the local time in a Rinkaden subfolder of the pictures
 * folder. That folder is taken from user-dirs.dirs, or is $HOME/Pictures when no entry is found.
 */
#include "platform/sdl/screenshot.hpp"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/platform.hpp"
#include "platform/png_frame.hpp"
#include "platform/sdl/user_folders.hpp"

namespace rk::desktop {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME expanded; empty when absent.
std::string picturesFromUserDirs(const std::string& home) {
  std::ifstream in(configHome() + "/user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // rfind at position 0 tests that the line starts with the key; every other line, comments
    // included, is skipped.
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.rfind('"');
    // A line whose only quote is the opening one yields an empty value, so the caller falls back.
    if (end < key.size()) return {};
    std::string value = line.substr(key.size(), end - key.size());
    // Example: "$HOME/Images" with HOME set to /home/u becomes /home/u/Images.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return {};
}

}  // namespace

std::string picturesFolder() {
  const std::string home = environment("HOME");
  const std::string fromUserDirs = picturesFromUserDirs(home);
  return fromUserDirs.empty() ? home + "/Pictures" : fromUserDirs;
}

ScreenshotResult saveScreenshot(const uint32_t* frame) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(picturesFolder()) / "Rinkaden";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return {false, {}, "Cannot create " + folder.string() + ": " + error.message()};

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  // Two in one second get a number, so none is overwritten.
  std::string name = std::string(stamp) + ".png";
  // Example: with stamp.png and stamp-2.png present, stamp-3.png is chosen; the search stops at
  // -99.
  for (int n = 2; fs::exists(folder / name, error) && n < 100; ++n)
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  if (!writePngFrame((folder / name).string(), frame, kScreenWidth, kScreenHeight))
    return {false, {}, "Cannot write the screenshot to " + folder.string()};
  return {true, name, {}};
}

}  // namespace rk::desktop
