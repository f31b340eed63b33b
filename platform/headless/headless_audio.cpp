/*
 * Tracks opened wave pieces by device identifier on a virtual clock. open loads the file for its
 * length and takes an identifier. play sets when the piece ends, and takeEnded reports each
 * notified end once.
 */
#include "platform/headless/headless_audio.hpp"

#include "platform/wave_source.hpp"

namespace rk {

uint32_t HeadlessAudio::open(const std::string& name, uint32_t& device) {
  device = 0;
  std::vector<uint8_t> bytes;
  WaveInfo info;
  // A piece that fails to load takes no identifier and leaves device at 0.
  if (const uint32_t error = loadWaveFile(name, bytes, info)) return error;
  device = ids_.take();
  if (!device) return kWaveErrNoDevice;
  devices_[device] = Device{name, info.milliseconds(), false, 0};
  return 0;
}

uint32_t HeadlessAudio::play(uint32_t device, WavePlay how, uint64_t now) {
  auto it = devices_.find(device);
  if (it == devices_.end()) return kWaveErrBadDevice;
  Device& d = it->second;
  // Only a play that is not Wait asks for a notification.
  d.notifyPending = how != WavePlay::Wait;
  d.endsAt = now + d.milliseconds;
  return 0;
}

uint32_t HeadlessAudio::close(uint32_t device) {
  // An unknown device frees no identifier.
  if (!devices_.erase(device)) return kWaveErrBadDevice;
  ids_.give(device);
  return 0;
}

const HeadlessAudio::Device* HeadlessAudio::find(uint32_t device) const {
  auto it = devices_.find(device);
  return it == devices_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> HeadlessAudio::takeEnded(uint64_t now) {
  std::vector<uint32_t> ended;
  for (auto& [id, d] : devices_) {
    // A 1500 ms piece played at 1000 is reported at the first call with now of 2500 or later.
    if (d.notifyPending && now >= d.endsAt) {
      d.notifyPending = false;
      ended.push_back(id);
    }
  }
  return ended;
}

}  // namespace rk
