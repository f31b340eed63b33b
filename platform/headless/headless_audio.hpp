// Wave audio on the virtual clock: pieces are read and checked as on the
// desktop, and "play" for exactly their length; nothing is heard.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/device_ids.hpp"
#include "platform/platform.hpp"

namespace rk {

class HeadlessAudio {
 public:
  struct Device {
    std::string name;           // Shift-JIS, as the story gave it
    uint64_t milliseconds = 0;  // the piece's length
    bool notifyPending = false;
    uint64_t endsAt = 0;        // virtual time of the pending notification
  };

  // Returns 0 and the new device, or an error code.
  uint32_t open(const std::string& name, uint32_t& device);
  // Starts the device at virtual time now. For WavePlay::Wait the caller
  // advances the clock by the piece's length.
  uint32_t play(uint32_t device, WavePlay how, uint64_t now);
  uint32_t close(uint32_t device);

  const Device* find(uint32_t device) const;
  // The devices whose notified play has ended by now, each reported once.
  std::vector<uint32_t> takeEnded(uint64_t now);
  size_t openDevices() const { return devices_.size(); }

 private:
  std::map<uint32_t, Device> devices_;
  DeviceIds ids_;
};

}  // namespace rk
