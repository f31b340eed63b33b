/*
 * Builds the 256-entry story palette. The window's colours are set apart for the top entries, and
 * every opaque picture colour not among them is counted into a histogram. Median cut then reduces
 * that histogram to the remaining entries. It starts with one box holding every colour and
 * repeatedly splits the box with the most pixels at the pixel-weighted median of its widest
 * channel. Each final box gives one entry, its pixel-weighted average.
 */
#include "tools/snrtool/story_palette.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "text/font.hpp"

namespace rk::snr {

namespace {

// One distinct colour as red, green and blue (0 to 255 each), with the number of pixels that have
// it.
struct Counted {
  std::array<int, 3> channels;
  uint64_t count;
};

// A box of the median cut: colours with their pixel counts.
struct Box {
  std::vector<Counted> colors;
  uint64_t pixels() const {
    uint64_t total = 0;
    for (const Counted& c : colors) total += c.count;
    return total;
  }
  // The channel with the widest range, and that range.
  std::pair<int, int> widest() const {
    // Starting below any real range makes the first channel win at once. A later channel takes
    // over only with a strictly wider range, so ties favour red, then green. The box needs at
    // least one colour.
    int bestChannel = 0, bestRange = -1;
    for (int channel = 0; channel < 3; ++channel) {
      const auto [low, high] = std::minmax_element(
          colors.begin(), colors.end(),
          [&](const Counted& a, const Counted& b) { return a.channels[size_t(channel)] < b.channels[size_t(channel)]; });
      const int range = high->channels[size_t(channel)] - low->channels[size_t(channel)];
      if (range > bestRange) bestChannel = channel, bestRange = range;
    }
    return {bestChannel, bestRange};
  }
  tools::BmpColor average() const {
    uint64_t sums[3] = {}, total = pixels();
    for (const Counted& c : colors)
      for (size_t channel = 0; channel < 3; ++channel) sums[channel] += uint64_t(c.channels[channel]) * c.count;
    // Rounded to nearest by adding half the total: weight 1 at 0 and weight 2 at 255 give (510 +
    // 1) / 3 = 170.
    return {uint8_t((sums[0] + total / 2) / total), uint8_t((sums[1] + total / 2) / total),
            uint8_t((sums[2] + total / 2) / total)};
  }
};

// Splits at the pixel-weighted median of the widest channel.
std::pair<Box, Box> split(Box box) {
  const size_t channel = size_t(box.widest().first);
  std::sort(box.colors.begin(), box.colors.end(),
            [&](const Counted& a, const Counted& b) { return a.channels[channel] < b.channels[channel]; });
  const uint64_t half = box.pixels() / 2;
  uint64_t seen = 0;
  size_t cut = 1;
  // cut becomes the first count of colours whose pixels reach half the box. With counts 8, 1, 1
  // (half 5) it stops at 1. With 1, 1, 8 the loop runs out at 3, and the clamp brings it back to
  // 2.
  for (; cut < box.colors.size(); ++cut) {
    seen += box.colors[cut - 1].count;
    if (seen >= half) break;
  }
  // Both halves keep at least one colour, which requires the box to hold two or more.
  cut = std::clamp<size_t>(cut, 1, box.colors.size() - 1);
  Box low, high;
  low.colors.assign(box.colors.begin(), box.colors.begin() + std::ptrdiff_t(cut));
  high.colors.assign(box.colors.begin() + std::ptrdiff_t(cut), box.colors.end());
  return {low, high};
}

std::vector<tools::BmpColor> medianCut(const std::map<uint32_t, uint64_t>& histogram, size_t wanted) {
  std::vector<Box> boxes;
  if (histogram.empty() || wanted == 0) return {};
  Box all;
  for (const auto& [rgb, count] : histogram)
    all.colors.push_back({{int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}, count});
  boxes.push_back(std::move(all));
  // Stops early when every box holds a single colour, so fewer colours than wanted may come back,
  // but never more.
  while (boxes.size() < wanted) {
    // The most crowded box that still holds more than one colour.
    auto target = boxes.end();
    for (auto box = boxes.begin(); box != boxes.end(); ++box) {
      if (box->colors.size() > 1 && (target == boxes.end() || box->pixels() > target->pixels())) target = box;
    }
    if (target == boxes.end()) break;
    auto [low, high] = split(std::move(*target));
    *target = std::move(low);
    boxes.push_back(std::move(high));
  }
  std::vector<tools::BmpColor> colors;
  for (const Box& box : boxes) colors.push_back(box.average());
  return colors;
}

}  // namespace

std::vector<uint32_t> windowColors(const RgbaPicture* frame) {
  std::vector<uint32_t> colors{kTextColor};
  if (frame == nullptr) return colors;
  std::set<uint32_t> seen{kTextColor};
  for (uint32_t pixel : frame->pixels) {
    // Alpha is dropped, and colours keep the order in which the frame's pixels first show them.
    if (seen.insert(pixel & 0xFFFFFF).second) colors.push_back(pixel & 0xFFFFFF);
  }
  return colors;
}

std::vector<tools::BmpColor> makeStoryPalette(const std::vector<RgbaPicture>& pictures,
                                              const std::vector<uint32_t>& window) {
  if (window.size() > size_t(kMostWindowColors))
    throw std::invalid_argument("the text window needs " + std::to_string(window.size()) +
                                " colours; a palette keeps at most " +
                                std::to_string(kMostWindowColors) + " for it");
  const std::set<uint32_t> kept(window.begin(), window.end());
  std::map<uint32_t, uint64_t> histogram;
  for (const RgbaPicture& picture : pictures) {
    for (uint32_t pixel : picture.pixels) {
      if ((pixel >> 24) < 128) continue;  // an overlay's hole shows nothing
      // Colours that the window entries already hold are left out, so median cut spends its
      // entries only on the others.
      if (!kept.contains(pixel & 0xFFFFFF)) ++histogram[pixel & 0xFFFFFF];
    }
  }
  std::vector<tools::BmpColor> palette = medianCut(histogram, kPaletteEntries - window.size());
  palette.resize(kPaletteEntries - window.size());  // black where the pictures have too few colours
  // The window's colours fill the top entries in their given order. With 9 of them, the pictures
  // get entries 0 to 246 and the window gets 247 to 255.
  for (uint32_t rgb : window) palette.push_back(colorOf(rgb));
  return palette;
}

}  // namespace rk::snr
