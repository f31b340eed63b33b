// Turns a true-colour picture into one the story shows as drawn: an 8-bit
// picture whose colour table is the story's palette, so loading it changes
// no colour that the text window's frame or the text take from the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/bmp_writer.hpp"
#include "tools/snrtool/picture_file.hpp"

namespace rk::snr {

struct ConvertOptions {
  bool overlay = false;  // alpha below 128 becomes the overlay's see-through index
  bool dither = false;   // Floyd-Steinberg instead of the nearest colour alone
};

// Entry of palette nearest to rgb (0x00RRGGBB), the first of equals, as the
// engine's own colour matching picks it; skip is an entry never chosen
// (-1 for none).
int nearestEntry(const std::vector<tools::BmpColor>& palette, uint32_t rgb, int skip = -1);

// Throws std::invalid_argument when the palette is empty.
tools::BmpPicture convertPicture(const RgbaPicture& picture,
                                 const std::vector<tools::BmpColor>& palette,
                                 ConvertOptions options);

}  // namespace rk::snr
