// Build-time tool: writes the demo story's pictures and sounds into a folder.
//   demobuild STORY_DIR
// palette.pal: the story's 256 colours (a small black picture: the engine
//   draws it at the top-left corner when it loads the palette);
// win.bmp: the text window's frame; title.mag, night.mag: MAG pictures in 256
//   and 16 colours; bg\: backgrounds, one taller and one wider than the
//   screen for the pans; hcg\Event1.bmp to Event3.bmp: event pictures;
//   nuki\: overlays; back\Staff.bmp: the staff picture;
// bgm\rain.wav: the looping tune (IMA ADPCM); se\bell.wav: a sound played
//   once (16-bit PCM).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "demo/music.hpp"
#include "demo/pictures.hpp"
#include "demo/story_palette.hpp"
#include "demo/window_frame.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/mag_writer.hpp"
#include "tools/common/wav_writer.hpp"

namespace {

namespace fs = std::filesystem;
using rk::demo::Lantern;

// Matches the @WinSet and @WinLoad lines of seen0.txt: the text area is
// 70 cells of 8 pixels by 6 lines of 16 pixels, the frame 16 pixels wider
// on each side.
constexpr rk::demo::FrameLayout kTextWindow{592, 128, 16, 16, 70 * 8, 6 * 16};
constexpr int kPaletteSide = 16;

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) std::cerr << "demobuild: cannot write " << path.string() << "\n";
  return bool(out);
}

rk::tools::BmpPicture palettePicture() {
  rk::tools::BmpPicture picture;
  picture.width = picture.height = kPaletteSide;
  picture.colors = rk::demo::storyPalette();
  picture.indices.assign(size_t(kPaletteSide * kPaletteSide), rk::demo::kBlack);
  return picture;
}

bool writePictures(const fs::path& story) {
  using rk::tools::writeBmp;
  using rk::tools::writeMag;
  bool written = writeFile(story / "palette.pal", writeBmp(palettePicture())) &&
                 writeFile(story / "win.bmp", writeBmp(rk::demo::windowFrame(kTextWindow))) &&
                 writeFile(story / "title.mag", writeMag(rk::demo::titlePicture())) &&
                 writeFile(story / "night.mag", writeMag(rk::demo::nightSkyPicture())) &&
                 writeFile(story / "bg" / "hill.bmp", writeBmp(rk::demo::hillPicture(true))) &&
                 writeFile(story / "bg" / "hillnight.bmp", writeBmp(rk::demo::hillPicture(false))) &&
                 writeFile(story / "bg" / "shop.bmp", writeBmp(rk::demo::shopPicture())) &&
                 writeFile(story / "bg" / "lane.bmp", writeBmp(rk::demo::wayHomePicture(false))) &&
                 writeFile(story / "bg" / "river.bmp", writeBmp(rk::demo::wayHomePicture(true))) &&
                 writeFile(story / "nuki" / "keeper.bmp", writeBmp(rk::demo::shopkeeperOverlay())) &&
                 writeFile(story / "back" / "Staff.bmp", writeBmp(rk::demo::staffPicture()));
  for (Lantern lantern : {Lantern::Red, Lantern::Blue, Lantern::Gold}) {
    const std::string number = std::to_string(int(lantern));
    written = written &&
              writeFile(story / "hcg" / ("Event" + number + ".bmp"),
                        writeBmp(rk::demo::lanternEventPicture(lantern))) &&
              writeFile(story / "nuki" / ("lantern" + number + ".bmp"),
                        writeBmp(rk::demo::lanternOverlay(lantern)));
  }
  return written;
}

bool writeMusic(const fs::path& story) {
  constexpr int kMono = 1;
  return writeFile(story / "bgm" / "rain.wav",
                   rk::tools::writeWavImaAdpcm(rk::demo::rainTune(), kMono, rk::demo::kSampleRate)) &&
         writeFile(story / "se" / "bell.wav",
                   rk::tools::writeWavPcm(rk::demo::shopBell(), kMono, rk::demo::kSampleRate, 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: demobuild STORY_DIR\n";
    return 2;
  }
  const fs::path story = argv[1];
  std::error_code error;
  fs::create_directories(story, error);
  if (error) {
    std::cerr << "demobuild: cannot make " << story.string() << ": " << error.message() << "\n";
    return 1;
  }
  return writePictures(story) && writeMusic(story) ? 0 : 1;
}
