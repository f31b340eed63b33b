// A modal message box drawn inside the window: icon, wrapped Shift-JIS text,
// OK or OK and Cancel, the caption on its title bar, centred over the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_ui/desktop_canvas.hpp"
#include "platform/window_ui/ui_keys.hpp"

namespace rk::desktop {

// Breaks Shift-JIS text into lines no wider than maxWidth pixels: at line
// feeds, and where a line would overflow by the Japanese rules of
// line_breaks.hpp (at spaces between words).
std::vector<std::string> wrapText(std::string_view sjis, int maxWidth);

class MessageBoxView {
 public:
  // areaWidth x areaHeight: the window the box is centred over.
  MessageBoxView(std::string_view text, std::string caption, uint32_t type, int areaWidth, int areaHeight);

  const Rect& bounds() const { return bounds_; }
  // OK first, then Cancel when there is one.
  const Rect& buttonRect(int index) const { return buttons_[size_t(index)].rect; }
  bool hasCancel() const { return buttons_.size() > 1; }
  // 0 while the box is open, then kIdOk or kIdCancel.
  int answer() const { return answer_; }
  void setAnswer(int answer) { answer_ = answer; }

  // Enter answers OK; Escape (and the window's close request) Cancel, or OK when there is only OK.
  void key(UiKey key);
  void dismiss();

  bool capturing() const { return pressed_ >= 0; }
  // Buttons answer on release over the button that was pressed, as push buttons do.
  void pointerDown(int x, int y);
  void pointerMove(int x, int y);
  void pointerUp(int x, int y);

  void draw(Canvas& canvas) const;

 private:
  struct Button {
    Rect rect;  // window coordinates
    const char* label;
    int id;
  };
  int buttonAt(int x, int y) const;

  std::string caption_;
  std::vector<std::string> lines_;
  Picture icon_;
  Rect bounds_;
  Rect textOrigin_;
  Rect iconRect_;
  std::vector<Button> buttons_;
  int answer_ = 0;
  int pressed_ = -1;     // index of the button held down, or -1
  bool pressedOver_ = false;
};

}  // namespace rk::desktop
