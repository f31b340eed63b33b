// The remembered window: the file's text read and written, and the file
// itself loaded and saved in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/window_settings.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using desktop::WindowSettings;

TEST(WindowSettings, ParsesGoodFilesAndRefusesBadOnes) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<WindowSettings> expected;
  };
  const Case cases[] = {
      {"good", "version=1\nscale=2\nfullscreen=0\n", WindowSettings{2, false}},
      {"any order, spaces, comments", "# mine\n fullscreen = 1\r\nscale=3\n\nversion=1", WindowSettings{3, true}},
      {"unknown keys ignored", "version=1\nscale=1\nfullscreen=0\ntheme=dark\nx=\n", WindowSettings{1, false}},
      {"empty", "", std::nullopt},
      {"only blank lines", "\n\n", std::nullopt},
      {"newer version", "version=2\nscale=2\nfullscreen=0\n", std::nullopt},
      {"no version", "scale=2\nfullscreen=0\n", std::nullopt},
      {"version zero", "version=0\nscale=2\nfullscreen=0\n", std::nullopt},
      {"line without =", "version=1\nscale 2\nfullscreen=0\n", std::nullopt},
      {"scale zero", "version=1\nscale=0\nfullscreen=0\n", std::nullopt},
      {"scale too large", "version=1\nscale=1001\nfullscreen=0\n", std::nullopt},
      {"scale negative", "version=1\nscale=-2\nfullscreen=0\n", std::nullopt},
      {"scale not a number", "version=1\nscale=2x\nfullscreen=0\n", std::nullopt},
      {"scale overflowing", "version=1\nscale=99999999999999999999\nfullscreen=0\n", std::nullopt},
      {"no scale", "version=1\nfullscreen=0\n", std::nullopt},
      {"fullscreen 2", "version=1\nscale=2\nfullscreen=2\n", std::nullopt},
      {"no fullscreen", "version=1\nscale=2\n", std::nullopt},
      {"binary junk", "\x01\x02\xff\xfe", std::nullopt},
      {"volume", "version=1\nscale=2\nfullscreen=0\nvolume=3\n", WindowSettings{2, false, 3}},
      {"volume silent", "version=1\nscale=2\nfullscreen=0\nvolume=0\n", WindowSettings{2, false, 0}},
      {"volume 11", "version=1\nscale=2\nfullscreen=0\nvolume=11\n", std::nullopt},
      {"volume negative", "version=1\nscale=2\nfullscreen=0\nvolume=-1\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const desktop::ParsedWindowSettings parsed = desktop::parseWindowSettings(c.text);
    EXPECT_EQ(parsed.settings, c.expected) << c.name;
    EXPECT_EQ(parsed.problem.empty(), c.expected.has_value()) << c.name << ": " << parsed.problem;
  }
  for (const WindowSettings settings : {WindowSettings{1, false}, WindowSettings{4, true, 0}})
    EXPECT_EQ(desktop::parseWindowSettings(desktop::formatWindowSettings(settings)).settings, settings);
  EXPECT_EQ(desktop::formatWindowSettings(WindowSettings{2, false, 7}),
            "version=1\nscale=2\nfullscreen=0\nvolume=7\n");
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowSettings, LoadsWhatWasSavedAndWarnsOnceAboutABadFile) {
  const test::TempDir config;
  const std::string root = config.path().string();
  const std::filesystem::path file = config.path() / "rinkaden" / "window.conf";
  std::string warning, error;

  // No file yet: nothing remembered, nothing to warn about.
  EXPECT_FALSE(desktop::loadWindowSettings(root, &warning));
  EXPECT_EQ(warning, "");

  ASSERT_TRUE(desktop::saveWindowSettings(root, WindowSettings{3, true}, &error)) << error;
  EXPECT_EQ(desktop::loadWindowSettings(root, &warning), (WindowSettings{3, true}));
  EXPECT_EQ(warning, "");
  EXPECT_EQ(fileText(file), "version=1\nscale=3\nfullscreen=1\nvolume=10\n");
  // Written by a rename: no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  // A damaged file is named in the warning and left as it was.
  config.write("rinkaden/window.conf", "scale=banana\n");
  EXPECT_FALSE(desktop::loadWindowSettings(root, &warning));
  EXPECT_NE(warning.find("window.conf"), std::string::npos) << warning;
  EXPECT_EQ(fileText(file), "scale=banana\n");

  // A folder in the file's place: a warning on loading, an error on saving, nothing lost.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "inside");
  warning.clear();
  EXPECT_FALSE(desktop::loadWindowSettings(root, &warning));
  EXPECT_NE(warning, "");
  EXPECT_FALSE(desktop::saveWindowSettings(root, WindowSettings{2, false}, &error));
  EXPECT_NE(error, "");
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

// The window's shape and the volume are remembered apart: changing one keeps the other.
TEST(WindowSettings, AnUpdateKeepsTheOtherSettings) {
  const test::TempDir config;
  const std::string root = config.path().string();
  std::string warning, error;
  ASSERT_TRUE(desktop::updateWindowSettings(root, [](WindowSettings& s) { s.volume = 4; }, &error)) << error;
  EXPECT_EQ(desktop::loadWindowSettings(root, &warning), (WindowSettings{1, false, 4}));
  const auto shape = [](WindowSettings& s) {
    s.scale = 3;
    s.fullScreen = true;
  };
  ASSERT_TRUE(desktop::updateWindowSettings(root, shape, &error)) << error;
  EXPECT_EQ(desktop::loadWindowSettings(root, &warning), (WindowSettings{3, true, 4}));
}

// A resized window snaps to the nearest whole scale that fits.
TEST(WindowSettings, NearestScale) {
  struct Case {
    int width, height, largest, expected;
  };
  const Case cases[] = {
      {640, 480, 3, 1}, {1280, 960, 3, 2}, {900, 650, 3, 1}, {1000, 800, 3, 2},
      {1280, 480, 3, 2}, {3000, 2000, 3, 3}, {100, 100, 3, 1}, {2000, 2000, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearestScale(c.width, c.height, 640, 480, c.largest), c.expected)
        << c.width << " x " << c.height << " up to " << c.largest;
}

}  // namespace
}  // namespace rk
