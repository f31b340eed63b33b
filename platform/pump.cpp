/*
 * Drains the platform's queue, returning 0 when getMessage yields quit, else 1 once empty.
 */
#include "platform/pump.hpp"

namespace rk {

int pumpMessages(Platform& platform) {
  Message message;
  while (platform.peekMessage()) {
    if (!platform.getMessage(message)) return 0;
    platform.dispatchMessage(message);
  }
  return 1;
}

}  // namespace rk
