/*
 * Writes a test story folder: three 8-bit BMPs sharing one 256-colour palette, and the caller's
 * scenario as seen0.snr. bmp fills a picture from a colour function of (x, y) and passes it to
 * tools::writeBmp. writeNoiseMag writes a MAG picture of pseudo-random indices.
 */
#include "tests/sdl/story_folder.hpp"

#include <fstream>
#include <functional>

#include "tools/common/bmp_writer.hpp"
#include "tools/common/mag_writer.hpp"

namespace rk::test {

namespace {

// A 3-3-2 colour cube, with white at 255 for the text.
std::vector<tools::BmpColor> storyColors() {
  std::vector<tools::BmpColor> colors(256);
  for (int i = 0; i < 256; ++i) {
    // Bits 7-5 of the index give red, 4-2 green and 1-0 blue: 0x1F gives (0, 0xE0, 0xC0), and 0x03
    // gives (0, 0, 0xC0).
    colors[size_t(i)] = tools::BmpColor{uint8_t(i & 0xE0), uint8_t((i << 3) & 0xE0), uint8_t((i << 6) & 0xC0)};
  }
  colors[255] = tools::BmpColor{255, 255, 255};
  return colors;
}

std::vector<uint8_t> bmp(int width, int height, const std::function<uint8_t(int, int)>& colorAt) {
  tools::BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colors = storyColors();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.indices.push_back(colorAt(x, y));
  }
  return tools::writeBmp(picture);
}

void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

void writeStoryFolder(const std::filesystem::path& folder, const TextWindow& window,
                      const std::vector<uint8_t>& seen0) {
  std::filesystem::create_directories(folder);
  writeFile(folder / "palette.pal", bmp(16, 16, [](int x, int y) { return uint8_t(y * 16 + x); }));
  // Squares of 16 pixels. The modulo 255 keeps index 255, the white, out of the background; (32,
  // 16) gets 2 + 7 = 9.
  writeFile(folder / "bg.bmp", bmp(640, 465, [](int x, int y) { return uint8_t((x / 16 + (y / 16) * 7) % 255); }));
  // The text area is 8 pixels a column and 16 a row, with 8 more on each side: 36 x 4 gives 304 x
  // 80.
  const int width = window.columns * 8 + 16, height = window.rows * 16 + 16;
  writeFile(folder / "win.bmp", bmp(width, height, [&](int x, int y) {
              const bool inner = x >= 8 && y >= 8 && x < width - 8 && y < height - 8;
              return uint8_t(inner ? 0 : (x + y) % 2 ? 0x03 : 0x1F);
            }));
  writeFile(folder / "seen0.snr", seen0);
}

void writeNoiseMag(const std::filesystem::path& file) {
  tools::MagPicture noise{640, 465, true, {}, {}};
  for (int i = 0; i < 256; ++i) noise.colors.push_back({uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)});
  uint32_t seed = 1;
  for (int i = 0; i < 640 * 465; ++i) {
    // The fixed seed writes the same noise on every run, and the top byte of each step becomes the
    // index.
    seed = seed * 1103515245u + 12345u;
    noise.indices.push_back(uint8_t(seed >> 24));
  }
  writeFile(file, tools::writeMag(noise));
}

}  // namespace rk::test
