// The modeless choice dialog drawn inside the window: a title bar with the
// caption and push buttons placed by the engine in its client area. A
// dialog taller than the window scrolls (wheel, or the keyboard focus moving
// out of sight), so every button can be reached; the arrows move the focus
// (it starts on the first button), Enter or Space press the focused button
// and a digit presses that button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/window_ui/desktop_canvas.hpp"
#include "platform/window_ui/ui_keys.hpp"

namespace rk::desktop {

class ButtonDialogView {
 public:
  // outerWidth x outerHeight includes the frame and the title bar; the
  // dialog is centred over the areaWidth x areaHeight window.
  ButtonDialogView(std::string caption, int outerWidth, int outerHeight, int areaWidth, int areaHeight);

  // Where the dialog is shown now, scrolling included.
  Rect bounds() const { return Rect{layout_.x, layout_.y - scroll_, layout_.width, layout_.height}; }
  Rect clientArea() const { return dialogClientArea(bounds()); }
  void addButton(const DialogButton& button) { buttons_.push_back(button); }
  size_t buttonCount() const { return buttons_.size(); }

  // True while a button is held: the dialog keeps the mouse until it is let go.
  bool capturing() const { return pressed_ >= 0; }
  void pointerDown(int x, int y);
  void pointerMove(int x, int y);
  // The identifier of the button clicked (pressed and released over it).
  std::optional<uint32_t> pointerUp(int x, int y);
  // Scrolls by whole buttons (positive: down); true when the dialog moved.
  bool scroll(int buttons);
  // The identifier of the button pressed with the keyboard, if any.
  std::optional<uint32_t> key(UiKey key);
  // The identifier of button number (from 1), when there is one.
  std::optional<uint32_t> pressNumber(int number) const;
  int scrolled() const { return scroll_; }

  void draw(Canvas& canvas) const;

 private:
  Rect buttonRect(const DialogButton& button) const;
  int buttonAt(int x, int y) const;
  void setScroll(int scroll);
  void scrollIntoView(int index);

  std::string caption_;
  Rect layout_;  // unscrolled
  int areaHeight_;
  int scroll_ = 0;
  int focused_ = 0;  // the focus ring starts on the first button
  std::vector<DialogButton> buttons_;
  int pressed_ = -1;
  bool pressedOver_ = false;
};

}  // namespace rk::desktop
