// The message pump every wait of the engine calls.
#pragma once

#include "platform/platform.hpp"

namespace rk {

// Dispatches whatever is queued and returns at once: 1 normally, 0 once the
// quit message has been taken from the queue.
//
// The window procedure runs inside it, and carries out menu commands there:
// the text speed, Music on or off, a save, the request of a load, Exit. So
// whatever a caller holds across a pump (pixels, the palette, the music
// player's state) may have changed when it returns: look again after it.
// The music player defers a switch chosen during one of its own pumps until
// it is done; a load is only requested here and applied by the wait.
int pumpMessages(Platform& platform);

}  // namespace rk
