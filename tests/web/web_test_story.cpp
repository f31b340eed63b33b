// Writes the web player test's story: a background, a text window, pages
// that end in click waits, a choice, a short piece of music that loops, and
// files.txt, the list the web player fetches.
//
// Usage: web_test_story FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tools/common/wav_writer.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_test_story FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const rk::test::TextWindow window;
  rk::test::Scenario s;
  s.musicLoop("loop.wav");
  s.bgShow(0, 0, "bg.bmp", 0).screenShow(0);
  s.winSet(window.x, window.y, window.columns, window.rows).winLoad(window.frameX(), window.frameY(), "win.bmp");
  s.text("Page one: a background, a frame\nand \x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD.").waitClick();
  s.cls().text("Line one\nLine two\nLine three\nLine four\n");
  s.choice({{"Red", "L1"}, {"Green", "L2"}, {"Blue", "L3"}});
  s.label(1).cls().text("Red was chosen.").waitClick().jump("seen1.snr");
  s.label(2).cls().text("Green was chosen.").waitClick().jump("seen1.snr");
  s.label(3).cls().text("Blue was chosen.").waitClick().jump("seen1.snr");
  s.end();
  // A second scenario, where a save is made: a load goes on from its beginning.
  rk::test::Scenario seen1;
  seen1.cls().text("A page to save on.").waitClick();
  seen1.cls().text("The page after the save.").waitClick();
  seen1.musicStop().wait(300);
  seen1.cls().text("The end.").waitClick().end();
  std::filesystem::create_directories(folder);
  rk::test::writeStoryFolder(folder, window, s.bytes());
  std::ofstream(folder / "seen1.snr", std::ios::binary)
      .write(reinterpret_cast<const char*>(seen1.bytes().data()), std::streamsize(seen1.size()));

  // A quarter of a second of music, so that it ends and starts again often.
  const std::vector<uint8_t> music =
      rk::tools::writeWavImaAdpcm(rk::tools::makeTone(5512, 1, 22050, 330.0), 1, 22050);
  std::ofstream(folder / "loop.wav", std::ios::binary).write(reinterpret_cast<const char*>(music.data()),
                                                            std::streamsize(music.size()));
  std::ofstream(folder / "files.txt") << "palette.pal\nbg.bmp\nwin.bmp\nseen0.snr\nseen1.snr\nloop.wav\n";
  return 0;
}
