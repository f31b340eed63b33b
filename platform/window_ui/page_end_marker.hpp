// The small blinking mark just right of a finished page's last character:
// the page is all there, a click shows the next. It is drawn over the
// picture by the backend, never into the engine's frame.
#pragma once

#include <cstdint>

#include "platform/window_ui/desktop_canvas.hpp"

namespace rk::desktop {

class PageEndMarker {
 public:
  static constexpr int kWidth = 7;
  static constexpr int kHeight = 4;
  // Lit for this long, then dark as long.
  static constexpr uint64_t kBlinkMs = 500;

  // x, y: just right of the last character and the top of its line, in the
  // client area's pixels; the mark sits on the line's lower half.
  void show(int x, int y, int lineHeight, uint64_t nowMs);
  void hide() { shown_ = false; }
  bool shown() const { return shown_; }
  // Lit from the moment it is shown, so a quick reader sees it at once.
  bool lit(uint64_t nowMs) const;
  uint64_t millisecondsUntilBlink(uint64_t nowMs) const { return kBlinkMs - (nowMs - shownAt_) % kBlinkMs; }
  // Where it goes in a picture whose client area starts topOffset rows down.
  Rect bounds(int topOffset) const;
  void draw(Canvas& canvas, int topOffset, uint64_t nowMs) const;

 private:
  bool shown_ = false;
  int x_ = 0, y_ = 0;
  uint64_t shownAt_ = 0;
};

}  // namespace rk::desktop
