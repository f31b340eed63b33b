/*
 * Tracks one press at a time in a centred dialog. pointerDown records the topmost button under the
 * pointer, pointerMove keeps whether the pointer is still over it, and pointerUp reports a click
 * only when the release lands on that same button, then clears the press. draw shows the pressed
 * look only while both hold.
 */
#include "platform/sdl/button_dialog_view.hpp"

#include <algorithm>

namespace rk::desktop {

ButtonDialogView::ButtonDialogView(std::string caption, int outerWidth, int outerHeight, int areaWidth,
                                   int areaHeight)
    : caption_(std::move(caption)) {
  // Example: a 300-wide dialog in a 640-wide window starts at x 170; one wider than the window is
  // pinned at 0.
  bounds_ = Rect{std::max(0, (areaWidth - outerWidth) / 2), std::max(0, (areaHeight - outerHeight) / 2), outerWidth,
                 outerHeight};
}

Rect ButtonDialogView::buttonRect(const DialogButton& button) const {
  const Rect client = clientArea();
  // Buttons are child windows: what reaches past the client area is cut off.
  return Rect{client.x + button.x, client.y + button.y, button.width, button.height}.intersect(client);
}

int ButtonDialogView::buttonAt(int x, int y) const {
  // Searched from the last added, so where buttons overlap, the one drawn on top wins.
  for (int i = int(buttons_.size()); i-- > 0;) {
    if (buttonRect(buttons_[size_t(i)]).contains(x, y)) return i;
  }
  return -1;
}

void ButtonDialogView::pointerDown(int x, int y) {
  pressed_ = buttonAt(x, y);
  pressedOver_ = pressed_ >= 0;
}

void ButtonDialogView::pointerMove(int x, int y) {
  if (pressed_ >= 0) pressedOver_ = buttonAt(x, y) == pressed_;
}

std::optional<uint32_t> ButtonDialogView::pointerUp(int x, int y) {
  std::optional<uint32_t> clicked;
  if (pressed_ >= 0 && buttonAt(x, y) == pressed_) clicked = buttons_[size_t(pressed_)].id;
  pressed_ = -1;
  pressedOver_ = false;
  return clicked;
}

void ButtonDialogView::draw(Canvas& canvas) const {
  canvas.dialogWindow(bounds_, caption_);
  const Rect client = clientArea();
  for (int i = 0; i < int(buttons_.size()); ++i) {
    const DialogButton& button = buttons_[size_t(i)];
    canvas.setClip(client);
    const Rect whole{client.x + button.x, client.y + button.y, button.width, button.height};
    canvas.pushButton(whole, button.text, pressed_ == i && pressedOver_, false, false);
  }
  canvas.resetClip();
}

}  // namespace rk::desktop
