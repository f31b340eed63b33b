/*
 * Maps each pixel of a true-colour picture to an entry of a given palette, giving an 8-bit BMP
 * whose colour table is that palette. convertPicture walks the rows top to bottom and asks a
 * per-call NearestCache for each colour's entry. nearestEntry does the squared-distance search
 * behind that cache. With overlay set, pixels under the alpha threshold get the overlay's
 * see-through index, and that index is left out of every search. With dither set, each pixel's
 * error is spread in sixteenths to unvisited neighbours, carried in two row buffers that are
 * swapped after each row.
 */
#include "tools/snrtool/picture_converter.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include "graphics/overlay.hpp"

namespace rk::snr {

namespace {

constexpr uint32_t kAlphaThreshold = 128;

// Only overlay conversions have holes; without the overlay option alpha is ignored and a
// transparent pixel is drawn with its stored colour.
bool isSeeThrough(uint32_t pixel, const ConvertOptions& options) {
  return options.overlay && (pixel >> 24) < kAlphaThreshold;
}

// Nearest entries, remembered per colour: pictures repeat colours a lot.
class NearestCache {
 public:
  // Keeps a reference to the palette, so the palette must outlive the cache; the skipped entry is
  // fixed, so one cache serves one conversion.
  NearestCache(const std::vector<tools::BmpColor>& palette, int skip) : palette_(palette), skip_(skip) {}
  int operator()(uint32_t rgb) {
    const auto found = cache_.find(rgb);
    if (found != cache_.end()) return found->second;
    const int entry = nearestEntry(palette_, rgb, skip_);
    cache_.emplace(rgb, entry);
    return entry;
  }

 private:
  const std::vector<tools::BmpColor>& palette_;
  int skip_;
  std::unordered_map<uint32_t, int> cache_;
};

// Dithered channels leave 0..255 once carried error is added, e.g. 250 + 12 = 262 clamps to 255,
// so each is clamped before packing as 0x00RRGGBB.
uint32_t packRgb(int red, int green, int blue) {
  return (uint32_t(std::clamp(red, 0, 255)) << 16) | (uint32_t(std::clamp(green, 0, 255)) << 8) |
         uint32_t(std::clamp(blue, 0, 255));
}

}  // namespace

// Squared RGB distance with a strict < so the lowest index wins ties; e.g. for 0x000000 with entry
// 0 = (0,0,1) and entry 1 = (1,0,0), both at distance 1, entry 0 is kept. Returns -1 only when the
// palette is empty or every entry is skipped.
int nearestEntry(const std::vector<tools::BmpColor>& palette, uint32_t rgb, int skip) {
  const int red = int((rgb >> 16) & 0xFF), green = int((rgb >> 8) & 0xFF), blue = int(rgb & 0xFF);
  int best = -1, bestDistance = 0;
  for (size_t i = 0; i < palette.size(); ++i) {
    if (int(i) == skip) continue;
    const int dr = red - palette[i].red, dg = green - palette[i].green, db = blue - palette[i].blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  return best;
}

tools::BmpPicture convertPicture(const RgbaPicture& picture, const std::vector<tools::BmpColor>& palette,
                                 ConvertOptions options) {
  // -1 matches no index, so outside overlay mode no entry is excluded.
  const int skip = options.overlay ? int(kOverlayTransparentIndex) : -1;
  if (palette.empty()) throw std::invalid_argument("the palette has no colours to draw with");
  tools::BmpPicture out;
  out.width = picture.width;
  out.height = picture.height;
  out.bitsPerPixel = 8;
  out.colors = palette;
  out.indices.assign(picture.pixels.size(), 0);
  NearestCache nearest(palette, skip);

  // Errors carried to the next pixels, per channel, for this row and the next.
  const size_t width = size_t(picture.width);
  // Slot x + 1 stands for column x, so the left and right neighbours of the first and last columns
  // land in the two guard slots and need no bounds checks.
  std::vector<std::array<int, 3>> errorsHere(width + 2), errorsNext(width + 2);
  for (size_t y = 0; y < size_t(picture.height); ++y) {
    // After the previous swap this buffer holds the row just finished, so it is zeroed before
    // collecting errors for the next row.
    std::fill(errorsNext.begin(), errorsNext.end(), std::array<int, 3>{});
    for (size_t x = 0; x < width; ++x) {
      const size_t at = y * width + x;
      const uint32_t pixel = picture.pixels[at];
      // A hole neither uses nor passes on error, so any error carried into its slot is dropped.
      if (isSeeThrough(pixel, options)) {
        out.indices[at] = kOverlayTransparentIndex;
        continue;  // no colour to spread from a hole
      }
      const auto& error = errorsHere[x + 1];
      // Stored errors carry weights of 7, 3, 5 or 1; dividing by 16 here finishes the weighting
      // and truncates toward zero, e.g. a stored -23 adds -1.
      const int red = int((pixel >> 16) & 0xFF) + error[0] / 16;
      const int green = int((pixel >> 8) & 0xFF) + error[1] / 16;
      const int blue = int(pixel & 0xFF) + error[2] / 16;
      // Without dither the raw colour is looked up, so equal pixels always share one cached entry.
      const int entry = nearest(options.dither ? packRgb(red, green, blue) : (pixel & 0xFFFFFF));
      out.indices[at] = uint8_t(entry);
      if (!options.dither) continue;
      const tools::BmpColor& shown = palette[size_t(entry)];
      // The error is taken from the clamped colour, so overshoot past 0 or 255 is not carried on.
      const int left[3] = {std::clamp(red, 0, 255) - shown.red, std::clamp(green, 0, 255) - shown.green,
                           std::clamp(blue, 0, 255) - shown.blue};
      for (int c = 0; c < 3; ++c) {
        errorsHere[x + 2][size_t(c)] += left[c] * 7;
        errorsNext[x][size_t(c)] += left[c] * 3;
        errorsNext[x + 1][size_t(c)] += left[c] * 5;
        errorsNext[x + 2][size_t(c)] += left[c] * 1;
      }
    }
    // After the swap, errorsHere holds the errors gathered for the row about to be read.
    std::swap(errorsHere, errorsNext);
  }
  return out;
}

}  // namespace rk::snr
