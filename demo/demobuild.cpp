// Build-time tool: writes the demo story's pictures into a folder.
//   demobuild STORY_DIR
// palette.pal: the story's 256 colours (a small black picture: the engine
//   draws it at the top-left corner when it loads the palette);
// win.bmp: the text window's frame.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "demo/story_palette.hpp"
#include "demo/window_frame.hpp"
#include "tools/common/bmp_writer.hpp"

namespace {

// Matches the @WinSet and @WinLoad lines of seen0.txt: the text area is
// 70 cells of 8 pixels by 6 lines of 16 pixels, the frame 16 pixels wider
// on each side.
constexpr rk::demo::FrameLayout kTextWindow{592, 128, 16, 16, 70 * 8, 6 * 16};
constexpr int kPaletteSide = 16;

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: demobuild STORY_DIR\n";
    return 2;
  }
  const std::filesystem::path story = argv[1];
  std::error_code error;
  std::filesystem::create_directories(story, error);
  if (error) {
    std::cerr << "demobuild: cannot make " << story.string() << ": " << error.message() << "\n";
    return 1;
  }
  const bool written = writeFile(story / "palette.pal", rk::tools::writeBmp(palettePicture())) &&
                       writeFile(story / "win.bmp", rk::tools::writeBmp(rk::demo::windowFrame(kTextWindow)));
  return written ? 0 : 1;
}
