// Wave audio on SDL2_mixer: each open piece is a decoded chunk that plays on
// a mixer channel of its own. Mixing runs on SDL's audio thread; the end of a
// piece played with notification reaches the main thread as an SDL event
// (SDL_PushEvent is safe from any thread), never as a direct call.
//
// The audio device is opened with the first piece, so no audio thread runs
// before a story plays music.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/device_ids.hpp"

union SDL_Event;
struct Mix_Chunk;

namespace rk {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio() { shutDown(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Each returns 0 or a wave-audio error code (platform.hpp).
  uint32_t open(const std::string& name, uint32_t& device);
  // Starts the piece from its beginning; with notify, its end is posted as an event.
  uint32_t play(uint32_t device, bool notify);
  uint32_t close(uint32_t device);
  bool playing(uint32_t device) const;
  // Every piece plays at this level, 0 (silent) to 10.
  void setVolume(int level);
  // Ends the piece where it is, with no notification; it stays open.
  void stop(uint32_t device);

  // True when event tells of the end of a notified play, with its device.
  bool endOf(const SDL_Event& event, uint32_t& device) const;

  // Closes every piece and the audio device (before SDL itself is shut down).
  void shutDown();

 private:
  struct Piece {
    Mix_Chunk* chunk = nullptr;
    int channel = 0;
  };
  uint32_t openDevice();
  int freeChannel() const;

  std::map<uint32_t, Piece> pieces_;
  DeviceIds ids_;
  bool deviceOpen_ = false;
  int mixVolume_ = -1;  // SDL_mixer's scale; -1 for its own full volume
};

}  // namespace rk
