// The modeless choice dialog drawn inside the window: a title bar with the
// caption and push buttons placed by the engine in its client area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/sdl/desktop_canvas.hpp"

namespace rk::desktop {

class ButtonDialogView {
 public:
  // outerWidth x outerHeight includes the frame and the title bar; the
  // dialog is centred over the areaWidth x areaHeight window.
  ButtonDialogView(std::string caption, int outerWidth, int outerHeight, int areaWidth, int areaHeight);

  const Rect& bounds() const { return bounds_; }
  Rect clientArea() const { return dialogClientArea(bounds_); }
  void addButton(const DialogButton& button) { buttons_.push_back(button); }
  size_t buttonCount() const { return buttons_.size(); }

  // True while a button is held: the dialog keeps the mouse until it is let go.
  bool capturing() const { return pressed_ >= 0; }
  void pointerDown(int x, int y);
  void pointerMove(int x, int y);
  // The identifier of the button clicked (pressed and released over it).
  std::optional<uint32_t> pointerUp(int x, int y);

  void draw(Canvas& canvas) const;

 private:
  Rect buttonRect(const DialogButton& button) const;
  int buttonAt(int x, int y) const;

  std::string caption_;
  Rect bounds_;
  std::vector<DialogButton> buttons_;
  int pressed_ = -1;
  bool pressedOver_ = false;
};

}  // namespace rk::desktop
