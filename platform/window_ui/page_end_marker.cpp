#include "platform/window_ui/page_end_marker.hpp"

#include <algorithm>

#include "platform/platform.hpp"

namespace rk::desktop {
namespace {

constexpr int kGap = 2;  // between the last character and the mark
constexpr uint32_t kMarkColour = 0xFFFFFF;
constexpr uint32_t kGroundColour = 0x000000;

}  // namespace

void PageEndMarker::show(int x, int y, int lineHeight, uint64_t nowMs) {
  // A line that ends at the right edge keeps its mark inside the screen.
  x_ = std::clamp(x + kGap, 1, kScreenWidth - kWidth - 1);
  y_ = std::clamp(y + std::max(lineHeight, kHeight) - kHeight - 3, 1, kScreenHeight - kHeight - 1);
  shownAt_ = nowMs;
  shown_ = true;
}

bool PageEndMarker::lit(uint64_t nowMs) const {
  return shown_ && (nowMs - shownAt_) / kBlinkMs % 2 == 0;
}

Rect PageEndMarker::bounds(int topOffset) const { return Rect{x_ - 1, y_ - 1 + topOffset, kWidth + 2, kHeight + 2}; }

void PageEndMarker::draw(Canvas& canvas, int topOffset, uint64_t nowMs) const {
  if (!lit(nowMs)) return;
  // A white downward triangle on a dark ground, readable on any picture.
  canvas.fill(bounds(topOffset), kGroundColour);
  for (int row = 0; row < kHeight; ++row)
    canvas.horizontalLine(x_ + row, y_ + topOffset + row, kWidth - 2 * row, kMarkColour);
}

}  // namespace rk::desktop
