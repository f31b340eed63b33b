/*
 * Empties the queue without waiting, dispatching each message, and returns 0 once getMessage takes
 * the quit message.
 */
#include "shell/pump.hpp"

#include "engine/context.hpp"

namespace rk {

int pumpMessages(EngineContext& context) {
  Platform& platform = *context.window;
  Message message;
  while (platform.peekMessage()) {
    if (!platform.getMessage(message)) return 0;
    platform.dispatchMessage(message);
  }
  return 1;
}

}  // namespace rk
