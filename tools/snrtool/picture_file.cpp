/*
 * Loads a PNG or BMP file as a top-row-first 0xAARRGGBB picture and checks BMPs against what the
 * engine draws. readPicture reads the whole file within kPictureFileLimit and picks the decoder by
 * content: the PNG signature first, then the "BM" magic. PNGs go through libpng's simplified API.
 * BMPs are first vetted by bmpProblem and then drawn with the engine's DIB parser and drawDib, so
 * their pixels are those the engine would show. readColorTable reuses the same vetting and
 * parsing, and both paths refuse oversized pictures before any pixels are allocated.
 */
#include "tools/snrtool/picture_file.hpp"

#include <png.h>

#include <span>
#include <stdexcept>

#include "graphics/dib_format.hpp"
#include "graphics/image.hpp"
#include "platform/regular_file.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

// Far beyond any picture of a 640 x 465 story, and small enough to hold.
constexpr uint64_t kMostPixels = 32ull << 20;
constexpr uint64_t kLongestSide = 16384;

// The side checks short-circuit before the product, which is taken in 64 bits; e.g. 16384 x 16384
// passes both sides but its 268435456 pixels exceed the 33554432 limit.
bool tooLarge(uint64_t width, uint64_t height) {
  return width > kLongestSide || height > kLongestSide || width * height > kMostPixels;
}

// A failed read throws std::runtime_error with the path and the reason readRegularFile gave.
std::string readBytes(const fs::path& path) {
  std::string bytes, problem;
  if (!readRegularFile(path.string(), kPictureFileLimit, bytes, problem))
    throw std::runtime_error(path.string() + ": " + problem);
  return bytes;
}

// Fewer than 8 bytes cannot hold the signature, so short files are never taken as PNG.
bool isPng(const std::string& bytes) {
  return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

RgbaPicture decodePng(const std::string& bytes, const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw std::runtime_error(path.string() + ": not a PNG that can be read (" + image.message + ")");
  if (tooLarge(image.width, image.height)) {
    // The read has begun but will not be finished, so the image is released before throwing.
    png_image_free(&image);
    throw std::runtime_error(path.string() + ": a picture of " + std::to_string(image.width) + " x " +
                             std::to_string(image.height) + " pixels is too large");
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  RgbaPicture picture;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pixels.resize(size_t(image.width) * image.height);
  // A row stride of 0 means rows packed back to back, width pixels each, which matches the buffer
  // sized above.
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
    throw std::runtime_error(path.string() + ": damaged PNG (" + image.message + ")");
  return picture;
}

// Skips the file header so the span starts at the info header; every caller has already checked
// the length covers both headers.
std::span<const uint8_t> packedDibOf(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()) + kDibFileHeaderSize,
          bytes.size() - kDibFileHeaderSize};
}

// The picture as the engine would draw it: through its own colour table.
RgbaPicture decodeBmp(const std::string& bytes, const fs::path& path) {
  const std::string problem = bmpProblem(bytes);
  if (!problem.empty()) throw std::runtime_error(path.string() + ": " + problem);
  DibPicture dib;
  // The result is not tested because bmpProblem already ran this parse on the same bytes and found
  // no problem.
  parseDrawableDib(packedDibOf(bytes), dib);
  // A negative DIB height marks a top-down picture; the image takes its magnitude.
  RgbImage image(dib.width, dib.height < 0 ? -dib.height : dib.height);
  drawDib(DrawTarget::of(image.view()), dib, 0, 0);
  RgbaPicture picture{image.width, image.height, std::move(image.pixels)};
  // The alpha bits are set on every pixel, so the BMP reads as fully opaque whatever the drawn
  // words hold above their colour bits.
  for (uint32_t& pixel : picture.pixels) pixel |= kOpaque;
  return picture;
}

}  // namespace

// Checks run cheapest first and the first failure is returned: PNG signature, length, size field
// at offset 2 against the file length, info header size, the engine's DIB parse, then a non-empty
// size within the limits.
std::string bmpProblem(const std::string& bytes) {
  if (isPng(bytes)) return "a PNG picture; the engine shows BMP pictures (snrtool pic makes one)";
  if (bytes.size() < kDibFileHeaderSize + kDibInfoHeaderSize)
    return "too short for a BMP picture (" + std::to_string(bytes.size()) + " bytes)";
  const auto file = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (dibRead32(file, 2) != bytes.size())
    return "the BMP's size field (" + std::to_string(dibRead32(file, 2)) +
           ") is not the file's length (" + std::to_string(bytes.size()) + ")";
  if (dibRead32(file, kDibFileHeaderSize) != kDibInfoHeaderSize)
    return "the BMP has a " + std::to_string(dibRead32(file, kDibFileHeaderSize)) +
           "-byte header; the engine reads only the 40-byte kind";
  DibPicture dib;
  if (!parseDrawableDib(packedDibOf(bytes), dib))
    return "not a palettised BMP of 1, 4 or 8 bits with all its rows (" +
           std::to_string(dibRead16(file, kDibFileHeaderSize + 14)) + " bits per pixel)";
  if (dib.width <= 0 || dib.height == 0) return "the BMP has no pixels";
  // Widening to 64 bits before negating gives a magnitude even for the most negative height.
  const uint64_t height = uint64_t(dib.height < 0 ? -int64_t(dib.height) : int64_t(dib.height));
  if (tooLarge(uint64_t(dib.width), height))
    return "a picture of " + std::to_string(dib.width) + " x " + std::to_string(height) + " pixels is too large";
  return "";
}

RgbaPicture readPicture(const fs::path& path) {
  const std::string bytes = readBytes(path);
  if (isPng(bytes)) return decodePng(bytes, path);
  // A BMP is recognised only by its "BM" magic; anything else is refused here.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decodeBmp(bytes, path);
  throw std::runtime_error(path.string() + ": neither a PNG nor a BMP picture");
}

std::vector<tools::BmpColor> readColorTable(const fs::path& path) {
  const std::string bytes = readBytes(path);
  const std::string problem = bmpProblem(bytes);
  if (!problem.empty()) throw std::runtime_error(path.string() + ": " + problem);
  DibPicture dib;
  parseDrawableDib(packedDibOf(bytes), dib);
  std::vector<tools::BmpColor> colors;
  // Table entries are four bytes in blue, green, red order; the fourth byte is not read.
  for (uint32_t i = 0; i < dib.colorCount; ++i)
    colors.push_back({dib.colorTable[4 * i + 2], dib.colorTable[4 * i + 1], dib.colorTable[4 * i]});
  return colors;
}

}  // namespace rk::snr
