// The message pump every wait of the engine calls.
#pragma once

namespace rk {

struct EngineContext;

// Dispatches whatever is queued and returns at once: 1 normally, 0 once the
// quit message has been taken from the queue.
int pumpMessages(EngineContext& context);

}  // namespace rk
