/*
 * Keeps the state of a scrolled dialog of push buttons and turns pointer, wheel and key input into
 * the identifier of the button chosen. The unscrolled layout and scroll_ give bounds(), and from
 * that come clientArea() and every button's rectangle, so hit tests and drawing agree after any
 * scroll. A press is kept in pressed_ until pointerUp, which reports a click only when the pointer
 * is released over the same button. Arrow keys move focused_ and then scroll it into view.
 */
#include "platform/window_ui/button_dialog_view.hpp"

#include <algorithm>

namespace rk::desktop {

namespace {
// One wheel notch moves the buttons by one button's height (the choice's 26 pixels).
constexpr int kButtonScrollStep = 26;
}  // namespace

ButtonDialogView::ButtonDialogView(std::string caption, int outerWidth, int outerHeight, int areaWidth,
                                   int areaHeight)
    : caption_(std::move(caption)), areaHeight_(areaHeight) {
  // Centred, but never above or left of the window: a 300 x 600 dialog over a 640 x 480 window
  // sits at (170, 0).
  layout_ = Rect{std::max(0, (areaWidth - outerWidth) / 2), std::max(0, (areaHeight - outerHeight) / 2), outerWidth,
                 outerHeight};
}

Rect ButtonDialogView::buttonRect(const DialogButton& button) const {
  const Rect client = clientArea();
  // Buttons are child windows: what reaches past the client area is cut off.
  return Rect{client.x + button.x, client.y + button.y, button.width, button.height}.intersect(client);
}

int ButtonDialogView::buttonAt(int x, int y) const {
  // Searched from the last button down, so where buttons overlap, the one drawn last (on top)
  // takes the pointer.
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
  // Dragging off the held button only clears pressedOver_, so the button draws raised again; the
  // press lasts until pointerUp.
  if (pressed_ >= 0) pressedOver_ = buttonAt(x, y) == pressed_;
}

std::optional<uint32_t> ButtonDialogView::pointerUp(int x, int y) {
  std::optional<uint32_t> clicked;
  if (pressed_ >= 0 && buttonAt(x, y) == pressed_) clicked = buttons_[size_t(pressed_)].id;
  pressed_ = -1;
  pressedOver_ = false;
  return clicked;
}

void ButtonDialogView::setScroll(int scroll) {
  // Scroll runs from 0 to how far the dialog reaches below the window: 600 - 480 = 120 for the
  // dialog above. A dialog that fits never scrolls.
  scroll_ = std::clamp(scroll, 0, std::max(0, layout_.bottom() - areaHeight_));
}

bool ButtonDialogView::scroll(int buttons) {
  const int before = scroll_;
  // From 0, scroll(2) asks for 52; clamping may leave less, and false means the dialog did not
  // move.
  setScroll(scroll_ + buttons * kButtonScrollStep);
  return scroll_ != before;
}

void ButtonDialogView::scrollIntoView(int index) {
  // At either end the whole of the dialog's edge shows too (the caption, the frame).
  const Rect shown = buttonRect(buttons_[size_t(index)]);
  if (index == 0) {
    setScroll(0);
  } else if (index == int(buttons_.size()) - 1) {
    // Any value at or past the maximum clamps to the maximum, so the last button brings up the
    // dialog's bottom edge.
    setScroll(layout_.height);
  } else if (shown.y < 0) {
    setScroll(scroll_ + shown.y);
  } else if (shown.bottom() > areaHeight_) {
    setScroll(scroll_ + shown.bottom() - areaHeight_);
  }
}

std::optional<uint32_t> ButtonDialogView::key(UiKey key) {
  if (buttons_.empty()) return std::nullopt;
  const int count = int(buttons_.size());
  switch (key) {
    case UiKey::Down:
    // Focus wraps around: Down on the last of five buttons goes to the first, and Up on the first
    // goes to the last.
    case UiKey::Right: focused_ = (focused_ + 1) % count; break;
    case UiKey::Up:
    case UiKey::Left: focused_ = focused_ <= 0 ? count - 1 : focused_ - 1; break;
    case UiKey::Enter:
      if (focused_ >= 0) return buttons_[size_t(focused_)].id;
      return std::nullopt;
    default: return std::nullopt;
  }
  scrollIntoView(focused_);
  return std::nullopt;
}

std::optional<uint32_t> ButtonDialogView::pressNumber(int number) const {
  if (number < 1 || number > int(buttons_.size())) return std::nullopt;
  return buttons_[size_t(number - 1)].id;
}

void ButtonDialogView::draw(Canvas& canvas) const {
  canvas.dialogWindow(bounds(), caption_);
  const Rect client = clientArea();
  for (int i = 0; i < int(buttons_.size()); ++i) {
    const DialogButton& button = buttons_[size_t(i)];
    canvas.setClip(client);
    const Rect whole{client.x + button.x, client.y + button.y, button.width, button.height};
    // '&' marks the next letter as the button's mnemonic, as on any push button.
    canvas.pushButton(whole, parseMnemonic(button.text), pressed_ == i && pressedOver_, false, focused_ == i);
  }
  canvas.resetClip();
}

}  // namespace rk::desktop
