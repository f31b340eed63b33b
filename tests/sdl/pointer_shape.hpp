// The shape of the mouse pointer as the X server shows it (XFixes), so a
// test can see the game's wait cursor: the sign that a click wait has begun.
#pragma once

#include <optional>

struct _XDisplay;

namespace rk::test {

struct PointerShape {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  bool operator==(const PointerShape&) const = default;
};

class PointerWatcher {
 public:
  PointerWatcher();  // connects to $DISPLAY
  ~PointerWatcher();
  PointerWatcher(const PointerWatcher&) = delete;
  PointerWatcher& operator=(const PointerWatcher&) = delete;

  bool connected() const { return display_ != nullptr; }
  std::optional<PointerShape> shape();

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace rk::test
