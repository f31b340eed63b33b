/*
 * Finds the pixels that differ between two pictures of the same size and copies them into shown,
 * so afterwards shown matches picture. Each band of kChangeBandHeight rows gives at most one
 * bounding rectangle.
 */
#include "platform/window_ui/changed_areas.hpp"

#include <algorithm>
#include <cstring>

namespace rk::desktop {

std::vector<Rect> takeChanges(const uint32_t* picture, uint32_t* shown, int width, int height) {
  std::vector<Rect> changes;
  const size_t rowBytes = size_t(width) * sizeof(uint32_t);
  for (int top = 0; top < height; top += kChangeBandHeight) {
    const int bottom = std::min(height, top + kChangeBandHeight);
    // The band starts empty, with left past right, so a band with no changed row adds no
    // rectangle.
    int left = width, right = 0, firstRow = bottom, lastRow = top;
    for (int y = top; y < bottom; ++y) {
      const uint32_t* from = picture + size_t(y) * size_t(width);
      uint32_t* to = shown + size_t(y) * size_t(width);
      if (std::memcmp(from, to, rowBytes) == 0) continue;
      int first = 0, last = width;
      while (from[first] == to[first]) ++first;
      while (from[last - 1] == to[last - 1]) --last;
      std::memcpy(to + first, from + first, size_t(last - first) * sizeof(uint32_t));
      left = std::min(left, first);
      right = std::max(right, last);
      firstRow = std::min(firstRow, y);
      lastRow = y + 1;
    }
    // Rows 3 and 7 changing in columns 10..20 and 5..12 give Rect{5, 3, 15, 5}.
    if (left < right) changes.push_back(Rect{left, firstRow, right - left, lastRow - firstRow});
  }
  return changes;
}

}  // namespace rk::desktop
