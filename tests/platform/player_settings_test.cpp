// The remembered choices: the file's text read and written, and the file
// itself loaded and saved in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/player_settings.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

PlayerSettings windowOnly(std::optional<int> anyScreenScale, bool fullScreen) {
  PlayerSettings settings;
  settings.anyScreenScale = anyScreenScale;
  settings.fullScreen = fullScreen;
  return settings;
}

PlayerSettings everything() {
  PlayerSettings settings;
  settings.rememberScale(1920, 1080, 2);
  settings.rememberScale(1024, 768, 1);
  settings.fullScreen = true;
  settings.textSpeed = 5;
  settings.music = false;
  settings.volume = 7;
  return settings;
}

TEST(PlayerSettings, ParsesGoodFilesAndRefusesBadOnes) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<PlayerSettings> expected;
  };
  const Case cases[] = {
      {"the older window file", "version=1\nscale=2\nfullscreen=0\n", windowOnly(2, false)},
      {"any order, spaces, comments", "# mine\n fullscreen = 1\r\nscale=3\n\nversion=1", windowOnly(3, true)},
      {"only the version", "version=1\n", windowOnly(std::nullopt, false)},
      {"everything",
       "version=1\nscale.1920x1080=2\nscale.1024x768=1\nfullscreen=1\ntextspeed=medium\nmusic=0\nvolume=7\n",
       everything()},
      {"a screen named twice: the last counts",
       "version=1\nscale.1920x1080=1\nscale.1920x1080=2\nscale.1024x768=1\nfullscreen=1\ntextspeed=medium\n"
       "music=0\nvolume=7\n",
       everything()},
      {"empty", "", std::nullopt},
      {"only blank lines", "\n\n", std::nullopt},
      {"newer version", "version=2\nscale=2\nfullscreen=0\n", std::nullopt},
      {"no version", "scale=2\nfullscreen=0\n", std::nullopt},
      {"version zero", "version=0\n", std::nullopt},
      {"line without =", "version=1\nscale 2\n", std::nullopt},
      {"scale zero", "version=1\nscale=0\n", std::nullopt},
      {"scale too large", "version=1\nscale.800x600=1001\n", std::nullopt},
      {"scale negative", "version=1\nscale=-2\n", std::nullopt},
      {"scale overflowing", "version=1\nscale=99999999999999999999\n", std::nullopt},
      {"screen without height", "version=1\nscale.1920x=2\n", std::nullopt},
      {"screen of no size", "version=1\nscale.0x0=2\n", std::nullopt},
      {"screen not a size", "version=1\nscale.big=2\n", std::nullopt},
      {"fullscreen 2", "version=1\nfullscreen=2\n", std::nullopt},
      {"music yes", "version=1\nmusic=yes\n", std::nullopt},
      {"text speed unknown", "version=1\ntextspeed=ludicrous\n", std::nullopt},
      {"volume 11", "version=1\nvolume=11\n", std::nullopt},
      {"volume negative", "version=1\nvolume=-1\n", std::nullopt},
      {"binary junk", "\x01\x02\xff\xfe", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedPlayerSettings parsed = parsePlayerSettings(c.text);
    EXPECT_EQ(parsed.settings, c.expected);
    EXPECT_EQ(parsed.problem.empty(), c.expected.has_value()) << parsed.problem;
  }
  for (const PlayerSettings& settings : {windowOnly(1, false), windowOnly(std::nullopt, true), everything()})
    EXPECT_EQ(parsePlayerSettings(formatPlayerSettings(settings)).settings, settings);
  EXPECT_EQ(formatPlayerSettings(everything()),
            "version=1\nscale.1920x1080=2\nscale.1024x768=1\nfullscreen=1\ntextspeed=medium\nmusic=0\nvolume=7\n");
}

TEST(PlayerSettings, ScalesAreKeptByScreenAndBounded) {
  PlayerSettings settings = windowOnly(3, false);
  EXPECT_EQ(settings.scaleFor(1920, 1080), 3) << "the older file's scale, for any screen";
  settings.anyScreenScale.reset();
  EXPECT_EQ(settings.scaleFor(1920, 1080), 0) << "a new screen";
  settings.rememberScale(1920, 1080, 2);
  settings.rememberScale(3840, 2160, 4);
  settings.rememberScale(1920, 1080, 1);
  EXPECT_EQ(settings.scaleFor(1920, 1080), 1);
  EXPECT_EQ(settings.scaleFor(3840, 2160), 4);
  EXPECT_EQ(settings.scaleFor(1080, 1920), 0);
  // Many screens: the oldest are forgotten, the newest kept.
  for (int i = 0; i < 40; ++i) settings.rememberScale(1000 + i, 700, 1 + i % 3);
  EXPECT_EQ(settings.screenScales.size(), kRememberedScreens);
  EXPECT_EQ(settings.scaleFor(3840, 2160), 0);
  EXPECT_EQ(settings.scaleFor(1039, 700), 1 + 39 % 3);
  // A file full of unknown keys is still one that can be read back.
  std::string text = "version=1\n";
  for (int i = 0; i < 1000; ++i) text += "key" + std::to_string(i) + "=value\n";
  const ParsedPlayerSettings parsed = parsePlayerSettings(text);
  ASSERT_TRUE(parsed.settings);
  const std::string written = formatPlayerSettings(*parsed.settings);
  EXPECT_LT(written.size(), 4096u);
  EXPECT_EQ(parsePlayerSettings(written).settings, parsed.settings);
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlayerSettings, LoadsWhatWasSavedReadsTheOlderFileAndWarnsAboutABadOne) {
  const test::TempDir config;
  const std::string root = config.path().string();
  const std::filesystem::path file = config.path() / "rinkaden" / "settings.conf";
  std::string warning, error;

  // No file yet: nothing remembered, nothing to warn about.
  EXPECT_FALSE(loadPlayerSettings(root, &warning));
  EXPECT_EQ(warning, "");

  // The older file counts while there is no new one, and is left as it is.
  config.write("rinkaden/window.conf", "version=1\nscale=3\nfullscreen=1\n");
  EXPECT_EQ(loadPlayerSettings(root, &warning), windowOnly(3, true));
  EXPECT_EQ(warning, "");
  ASSERT_TRUE(savePlayerSettings(root, everything(), &error)) << error;
  EXPECT_EQ(loadPlayerSettings(root, &warning), everything());
  EXPECT_EQ(warning, "");
  EXPECT_EQ(fileText(file), formatPlayerSettings(everything()));
  EXPECT_EQ(fileText(file.parent_path() / "window.conf"), "version=1\nscale=3\nfullscreen=1\n");
  // Written by a rename: no temporary file is left beside the two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2);

  // A damaged file is named in the warning and left as it was; the older file is not used then.
  config.write("rinkaden/settings.conf", "scale=banana\n");
  EXPECT_FALSE(loadPlayerSettings(root, &warning));
  EXPECT_NE(warning.find("settings.conf"), std::string::npos) << warning;
  EXPECT_EQ(fileText(file), "scale=banana\n");

  // A folder in the file's place: a warning on loading, an error on saving, nothing lost.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "inside");
  warning.clear();
  EXPECT_FALSE(loadPlayerSettings(root, &warning));
  EXPECT_NE(warning, "");
  EXPECT_FALSE(savePlayerSettings(root, everything(), &error));
  EXPECT_NE(error, "");
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

}  // namespace
}  // namespace rk
