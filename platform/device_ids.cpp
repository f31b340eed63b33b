/*
 * Gives out identifiers in a circle over a bitset of used flags.
 */
#include "platform/device_ids.hpp"

namespace rk {

uint32_t DeviceIds::take() {
  for (uint32_t tried = 0; tried < kLast; ++tried) {
    // After 65535 comes 1, so 0 is never given.
    last_ = last_ % kLast + 1;
    if (!used_[last_]) {
      used_[last_] = true;
      return last_;
    }
  }
  return 0;
}

void DeviceIds::give(uint32_t id) {
  if (id >= 1 && id <= kLast) used_[id] = false;
}

}  // namespace rk
