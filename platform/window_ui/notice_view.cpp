#include "platform/window_ui/notice_view.hpp"

#include <algorithm>

namespace rk::desktop {
namespace {

constexpr int kMargin = 6;   // from the picture's edges
constexpr int kPadding = 4;  // around the text
constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kRim = 0x808080;
constexpr uint32_t kNoticeText = 0xFFFFFF;

}  // namespace

void NoticeView::show(const std::string& sjis, uint64_t nowMs) {
  text_ = sjis;
  shownAt_ = nowMs;
}

bool NoticeView::expire(uint64_t nowMs) {
  if (text_.empty() || shown(nowMs)) return false;
  text_.clear();
  return true;
}

Rect NoticeView::bounds(int pictureWidth, int topOffset) const {
  // A long name is cut at the picture's left edge rather than pushed off it.
  const int width = std::min(textWidth(text_) + 2 * kPadding, pictureWidth - 2 * kMargin);
  return Rect{pictureWidth - kMargin - width, topOffset + kMargin, width, kLineHeight + 2 * kPadding};
}

void NoticeView::draw(Canvas& canvas, int pictureWidth, int topOffset, uint64_t nowMs) const {
  if (!shown(nowMs)) return;
  const Rect box = bounds(pictureWidth, topOffset);
  canvas.fill(box, kBackground);
  canvas.edge(box, kRim, kRim);
  canvas.setClip(box.inset(1));
  canvas.text(box.x + kPadding, box.y + kPadding, text_, kNoticeText);
  canvas.resetClip();
}

}  // namespace rk::desktop
