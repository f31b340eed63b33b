// Pictures that the author's tools read (PNG or BMP, any colours) and the
// colour tables of story palettes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/bmp_writer.hpp"

namespace rk::snr {

// Pixels top row first, 0xAARRGGBB. A BMP is fully opaque.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

constexpr uint32_t kOpaque = 0xFF000000u;

// A PNG (by its signature) or a BMP as the engine reads it (palettised, 1, 4
// or 8 bits, uncompressed or RLE). Throws std::runtime_error naming the file
// and what is wrong with it.
RgbaPicture readPicture(const std::filesystem::path& path);

// The colour table of a BMP file, such as a story's palette.pal. Throws
// std::runtime_error when the file is no BMP the engine reads.
std::vector<tools::BmpColor> readColorTable(const std::filesystem::path& path);

// Why the engine cannot draw the file as a BMP picture ("" when it can):
// too short, a size field that is not the file's length, a header of another
// kind, more than 8 bits per pixel, rows missing.
std::string bmpProblem(const std::string& bytes);

inline uint32_t rgbOf(const tools::BmpColor& color) {
  return (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
}
inline tools::BmpColor colorOf(uint32_t rgb) {
  return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

}  // namespace rk::snr
