/*
 * Writes a 0x00RRGGBB frame to a PNG file with libpng's simplified API; returns false for missing
 * pixels, a size of 0 or less, or a failed write.
 */
#include "platform/png_frame.hpp"

#include <png.h>

#include <cstring>
#include <vector>

namespace rk {

bool writePngFrame(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  // Three bytes per pixel; the top byte of each pixel is dropped.
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    rgb[3 * i] = uint8_t(pixels[i] >> 16);
    rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
    rgb[3 * i + 2] = uint8_t(pixels[i]);
  }
  // The simplified API reports errors by its result, with no longjmp through our frames.
  png_image image;
  // The simplified API needs the structure zeroed before the version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means packed rows of width * 3 bytes.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace rk
