#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "platform/platform.hpp"
#include "platform/wave_source.hpp"

namespace rk {
namespace {

// The mixer is one per process, and so are these.
constexpr int kChannels = 16;
// Frames per mixing buffer: small, so that a looping piece that is restarted
// on its end notification leaves a short gap (about 12 ms a buffer).
constexpr int kBufferFrames = 512;
constexpr int kOutputRate = 44100;

// The device whose end each channel must announce (0: none). Written on the
// main thread, taken on the audio thread when the channel finishes.
std::array<std::atomic<uint32_t>, kChannels> announceEnd{};
std::atomic<uint32_t> endEventType{0};

void channelFinished(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  const uint32_t device = announceEnd[size_t(channel)].exchange(0);
  if (!device) return;
  SDL_Event event{};
  event.type = endEventType.load();
  event.user.code = int32_t(device);
  SDL_PushEvent(&event);
}

}  // namespace

uint32_t SdlAudio::openDevice() {
  if (deviceOpen_) return 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return kWaveErrNoDevice;
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kWaveErrNoDevice;
  }
  if (endEventType.load() == 0) endEventType = SDL_RegisterEvents(1);
  Mix_AllocateChannels(kChannels);
  Mix_ChannelFinished(channelFinished);
  if (mixVolume_ >= 0) Mix_Volume(-1, mixVolume_);
  deviceOpen_ = true;
  return 0;
}

int SdlAudio::freeChannel() const {
  for (int channel = 0; channel < kChannels; ++channel) {
    bool used = false;
    for (const auto& entry : pieces_) used = used || entry.second.channel == channel;
    if (!used) return channel;
  }
  return -1;
}

uint32_t SdlAudio::open(const std::string& name, uint32_t& device) {
  device = 0;
  std::vector<uint8_t> bytes;
  WaveInfo info;
  if (const uint32_t error = loadWaveFile(name, bytes, info)) return error;
  if (const uint32_t error = openDevice()) return error;
  const int channel = freeChannel();
  if (channel < 0) return kWaveErrNoDevice;
  // SDL decodes PCM and both ADPCM encodings and converts to the device's format.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!chunk) return kWaveErrDamaged;
  device = ids_.take();
  if (!device) {
    Mix_FreeChunk(chunk);
    return kWaveErrNoDevice;
  }
  pieces_[device] = Piece{chunk, channel};
  return 0;
}

uint32_t SdlAudio::play(uint32_t device, bool notify) {
  auto it = pieces_.find(device);
  if (it == pieces_.end()) return kWaveErrBadDevice;
  const int channel = it->second.channel;
  // Halt what plays there with no announcement, then start from the beginning.
  announceEnd[size_t(channel)] = 0;
  Mix_HaltChannel(channel);
  announceEnd[size_t(channel)] = notify ? device : 0;
  if (Mix_PlayChannel(channel, it->second.chunk, 0) < 0) {
    announceEnd[size_t(channel)] = 0;
    return kWaveErrPlayFailed;
  }
  return 0;
}

void SdlAudio::setVolume(int level) {
  mixVolume_ = std::clamp(level, 0, 10) * MIX_MAX_VOLUME / 10;
  if (deviceOpen_) Mix_Volume(-1, mixVolume_);
}

bool SdlAudio::playing(uint32_t device) const {
  auto it = pieces_.find(device);
  return it != pieces_.end() && Mix_Playing(it->second.channel) != 0;
}

void SdlAudio::stop(uint32_t device) {
  auto it = pieces_.find(device);
  if (it == pieces_.end()) return;
  announceEnd[size_t(it->second.channel)] = 0;
  Mix_HaltChannel(it->second.channel);
}

uint32_t SdlAudio::close(uint32_t device) {
  auto it = pieces_.find(device);
  if (it == pieces_.end()) return kWaveErrBadDevice;
  announceEnd[size_t(it->second.channel)] = 0;
  Mix_HaltChannel(it->second.channel);
  Mix_FreeChunk(it->second.chunk);
  pieces_.erase(it);
  ids_.give(device);
  return 0;
}

bool SdlAudio::endOf(const SDL_Event& event, uint32_t& device) const {
  if (!deviceOpen_ || event.type != endEventType.load()) return false;
  device = uint32_t(event.user.code);
  return true;
}

void SdlAudio::shutDown() {
  while (!pieces_.empty()) close(pieces_.begin()->first);
  if (!deviceOpen_) return;
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen_ = false;
}

}  // namespace rk
