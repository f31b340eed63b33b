// The close box of a window on the test's X display, pressed as a window
// manager passes the press on (there is none under Xvfb).
#pragma once

#include <string>

namespace rk::test {

// window: the X window id in decimal, as xdotool prints it.
void pressCloseBox(const std::string& window);

}  // namespace rk::test
