/*
 * Loads pictures as packed RGB, 3 bytes a pixel in rows, and counts the pixels where two pictures
 * differ. screenshotOfWindow reads ImageMagick import's binary PPM output through a pipe and keeps
 * the bytes after the header. readPng has libpng convert a file to 8-bit RGB, and writePpm writes
 * the same layout back out. A loader that fails returns a 0 x 0 picture, which empty() reports.
 */
#include "tests/sdl/rgb_picture.hpp"

#include <png.h>

#include <cstdio>

namespace rk::test {

RgbPicture screenshotOfWindow(const std::string& windowId) {
  RgbPicture picture;
  FILE* pipe = popen(("import -window " + windowId + " -depth 8 ppm:- 2>/dev/null").c_str(), "r");
  if (!pipe) return picture;
  std::string ppm;
  char buffer[65536];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) ppm.append(buffer, count);
  pclose(pipe);

  int width = 0, height = 0, maximum = 0, headerLength = 0;
  // Spaces in the format match any white space, and %n stores the header length without counting
  // as a conversion, so 3 means all three numbers were read; only a maximum of 255 gives one byte
  // a channel.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &headerLength) != 3 || maximum != 255)
    return picture;
  const size_t start = size_t(headerLength) + 1;  // one white-space byte ends the header
  const size_t size = size_t(width) * size_t(height) * 3;
  // Also rejects short output: a 640 x 465 picture needs 892800 bytes after the header.
  if (width <= 0 || height <= 0 || ppm.size() < start + size) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(ppm.begin() + std::ptrdiff_t(start), ppm.begin() + std::ptrdiff_t(start + size));
  return picture;
}

bool writePpm(const RgbPicture& picture, const std::filesystem::path& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", picture.width, picture.height);
  const bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), out) == picture.rgb.size();
  // fclose runs even when fwrite fell short, and its result counts because buffered bytes are
  // written out there.
  return std::fclose(out) == 0 && written;
}

RgbPicture readPng(const std::filesystem::path& file) {
  RgbPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  // Set after the header is read and before PNG_IMAGE_SIZE, so libpng converts any PNG to 3 bytes
  // a pixel and the buffer is sized for that.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 makes libpng pack the rows with no gap, as at() expects.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgb = std::move(rgb);
  return picture;
}

int differingPixels(const RgbPicture& shown, int offsetX, int offsetY, const RgbPicture& expected, const Area& skip) {
  // A placement that reaches outside shown counts every pixel of expected, skipped ones included,
  // and reads nothing.
  if (offsetX < 0 || offsetY < 0 || offsetX + expected.width > shown.width ||
      offsetY + expected.height > shown.height)
    return expected.width * expected.height;
  int differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (skip.contains(x, y)) continue;
      differing += shown.at(offsetX + x, offsetY + y) != expected.at(x, y);
    }
  }
  return differing;
}

int differingPixelsIn(const RgbPicture& a, const RgbPicture& b, const Area& area) {
  if (a.width != b.width || a.height != b.height) return area.width * area.height;
  int differing = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) differing += a.at(x, y) != b.at(x, y);
  }
  return differing;
}

}  // namespace rk::test
