// Wave audio through the page's Web Audio: each open piece is decoded here
// (the browser decodes no ADPCM) and held by the page as one sound. The end
// of a sound comes back as page input.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/device_ids.hpp"

namespace rk {

class WebAudio {
 public:
  WebAudio() = default;
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Each returns 0 or a wave-audio error code (platform.hpp).
  uint32_t open(const std::string& name, uint32_t& device);
  // Starts the piece from its beginning; with notify, its end is told through ended().
  uint32_t play(uint32_t device, bool notify);
  uint32_t close(uint32_t device);
  bool playing(uint32_t device) const;
  std::string name(uint32_t device) const;  // the story's name for it; empty when none

  // The page's sound ended: true, with its device, when the end is to be told.
  bool ended(int sound, uint32_t& device);
  void ended(int sound) {
    uint32_t device = 0;
    ended(sound, device);
  }

 private:
  struct Piece {
    std::string name;
    int sound = 0;
    bool playing = false;
    bool notify = false;
  };
  std::map<uint32_t, Piece> pieces_;
  DeviceIds ids_;
};

}  // namespace rk
