// The message pump every wait of the engine calls.
#pragma once

#include "platform/platform.hpp"

namespace rk {

// Dispatches whatever is queued and returns at once: 1 normally, 0 once the
// quit message has been taken from the queue.
int pumpMessages(Platform& platform);

}  // namespace rk
