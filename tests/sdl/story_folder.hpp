// A small story folder for the desktop tests and measurements: palette.pal,
// a patterned background, a text window frame and the given scenario.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rk::test {

struct TextWindow {
  int x = 40, y = 360, columns = 36, rows = 4;
  // The frame picture lies 8 pixels outside the text area on every side.
  int frameX() const { return x - 8; }
  int frameY() const { return y - 8; }
};

// Writes palette.pal, bg.bmp (640 x 465), win.bmp (the frame for window) and seen0.snr.
void writeStoryFolder(const std::filesystem::path& folder, const TextWindow& window,
                      const std::vector<uint8_t>& seen0);

// A 640 x 465 MAG picture of 256-colour noise: as slow to decode as they get.
void writeNoiseMag(const std::filesystem::path& file);

}  // namespace rk::test
