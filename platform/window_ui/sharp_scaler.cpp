/*
 * Scales a picture as if it were first enlarged by the whole part of the factor with nearest
 * neighbour and then resampled with bilinear filtering. Blending therefore only happens at the
 * seams between repeated pixels, and edges stay sharp. The constructor computes one Tap per target
 * column and per target row. scale then visits only the target rectangle that a changed source
 * rectangle affects: for each target pixel it blends two source columns on two source rows, then
 * blends those two results vertically. Pixels are treated as 0xRRGGBB, and blend returns 0 in the
 * top byte.
 */
#include "platform/window_ui/sharp_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace rk::desktop {
namespace {

// weight is b's share out of 256. Red and blue are multiplied together because the 8 zero bits
// between them absorb each product; for example, blending 0x0000FF with 0x000000 at weight 128
// gives 0x7F.
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  if (weight == 0 || a == b) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8 & 0x00FF00;
  return redBlue | green;
}

}  // namespace

SharpScaler::SharpScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth),
      columns_(taps(sourceWidth, targetWidth)),
      rows_(taps(sourceHeight, targetHeight)) {}

std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int target) {
  std::vector<Tap> result(size_t(std::max(0, target)));
  // Sizes of zero or less leave every tap at its defaults, or give an empty vector when target is
  // not positive.
  if (source <= 0 || target <= 0) return result;
  const double factor = double(target) / source;
  const int whole = std::max(1, int(factor));
  const int repeated = source * whole;  // the nearest-neighbour picture's size
  for (int i = 0; i < target; ++i) {
    // The target pixel's centre in the repeated picture, between two of its pixels.
    const double at = (i + 0.5) * repeated / target - 0.5;
    const int left = int(std::floor(at));
    const double fraction = at - left;
    Tap& tap = result[size_t(i)];
    tap.first = std::clamp(left, 0, repeated - 1) / whole;
    tap.second = std::clamp(left + 1, 0, repeated - 1) / whole;
    tap.weight = uint32_t(std::lround(fraction * 256));
    // A fraction that rounds up to 256 cannot be used as an 8-bit weight, so the right-hand pixel
    // is taken alone.
    if (tap.weight >= 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
  }
  return result;
}

void SharpScaler::targetRange(const std::vector<Tap>& taps, int first, int last, int& begin, int& end) {
  // The taps rise with the target index: a binary search finds both ends.
  begin = int(std::lower_bound(taps.begin(), taps.end(), first,
                               [](const Tap& tap, int value) { return tap.second < value; }) -
              taps.begin());
  end = int(std::upper_bound(taps.begin(), taps.end(), last,
                             [](int value, const Tap& tap) { return value < tap.first; }) -
            taps.begin());
}

Rect SharpScaler::targetArea(const Rect& changed) const {
  int left = 0, right = 0, top = 0, bottom = 0;
  targetRange(columns_, changed.x, changed.right() - 1, left, right);
  targetRange(rows_, changed.y, changed.bottom() - 1, top, bottom);
  // When nothing overlaps, end can fall below begin; the max keeps the size at 0 and the loops in
  // scale do not run.
  return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Rect SharpScaler::scale(const uint32_t* source, const Rect& changed, uint32_t* target, int targetPitch) const {
  const Rect area = targetArea(changed);
  for (int y = area.y; y < area.bottom(); ++y) {
    const Tap& row = rows_[size_t(y)];
    // Source rows are sourceWidth_ pixels apart, while target rows are targetPitch pixels apart.
    const uint32_t* upper = source + size_t(row.first) * size_t(sourceWidth_);
    const uint32_t* lower = source + size_t(row.second) * size_t(sourceWidth_);
    uint32_t* out = target + size_t(y) * size_t(targetPitch);
    for (int x = area.x; x < area.right(); ++x) {
      const Tap& column = columns_[size_t(x)];
      const uint32_t top = blend(upper[column.first], upper[column.second], column.weight);
      const uint32_t bottom = blend(lower[column.first], lower[column.second], column.weight);
      out[x] = blend(top, bottom, row.weight);
    }
  }
  return area;
}

}  // namespace rk::desktop
