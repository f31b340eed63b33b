// A short notice for the player (a screenshot's file name, the volume, auto
// mode) shown for a moment in the picture's top right corner, over the game.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_ui/desktop_canvas.hpp"

namespace rk::desktop {

class NoticeView {
 public:
  static constexpr uint64_t kShownMs = 2000;

  // sjis: one line of Shift-JIS text; a new notice replaces the one shown.
  void show(const std::string& sjis, uint64_t nowMs);
  // True while it is on screen.
  bool shown(uint64_t nowMs) const { return !text_.empty() && nowMs - shownAt_ < kShownMs; }
  // True once, when its time is up: the picture must be drawn again without it.
  bool expire(uint64_t nowMs);
  uint64_t millisecondsLeft(uint64_t nowMs) const { return shown(nowMs) ? kShownMs - (nowMs - shownAt_) : 0; }
  // pictureWidth: the picture's width; topOffset: where the client area starts.
  Rect bounds(int pictureWidth, int topOffset) const;
  void draw(Canvas& canvas, int pictureWidth, int topOffset, uint64_t nowMs) const;

 private:
  std::string text_;
  uint64_t shownAt_ = 0;
};

}  // namespace rk::desktop
