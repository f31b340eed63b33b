// A story's palette: 256 colours that every picture of the story shares.
//
// The engine draws the text window's frame and the text by matching their
// colours against the screen's colour table, which each background replaces
// from entry 0 up to its own colour count. So the colours of the frame and
// the text (white) are kept at the top of the table, and the rest is chosen
// for the pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/bmp_writer.hpp"
#include "tools/snrtool/picture_file.hpp"

namespace rk::snr {

constexpr int kPaletteEntries = 256;
// Room for a frame's colours; the rest of the table belongs to the pictures.
constexpr int kMostWindowColors = 128;

// The colours that the text window takes from the screen: white for the
// text, then each colour of the frame (frame may be null), without repeats.
std::vector<uint32_t> windowColors(const RgbaPicture* frame);

// 256 colours: the pictures' colours by median cut in the low entries, the
// window's colours in the top ones. Throws std::invalid_argument when the
// window has more than kMostWindowColors colours.
std::vector<tools::BmpColor> makeStoryPalette(const std::vector<RgbaPicture>& pictures,
                                              const std::vector<uint32_t>& windowColors);

}  // namespace rk::snr
