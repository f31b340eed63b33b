#include "music/music_player.hpp"

#include <string>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "platform/pump.hpp"

namespace rk {
namespace {

constexpr int kOpenAttempts = 5;
constexpr uint32_t kOpenRetrySleep = 25;

// The texts of the wave-audio service's error codes are the engine's own.
const char* waveErrorText(uint32_t code) {
  switch (code) {
    case kWaveErrFileNotFound: return kMsgWaveFileNotFound;
    case kWaveErrNotWave: return kMsgWaveNotWave;
    case kWaveErrDamaged: return kMsgWaveDamaged;
    case kWaveErrUnsupported: return kMsgWaveUnsupported;
    case kWaveErrReadFailed: return kMsgWaveReadFailed;
    case kWaveErrNoDevice: return kMsgWaveNoDevice;
    case kWaveErrBadDevice: return kMsgWaveBadDevice;
    case kWaveErrPlayFailed: return kMsgWavePlayFailed;
    default: return kMsgWaveUnknownError;
  }
}

}  // namespace

// Marks the player as inside one of its operations; the outermost one, as it
// returns, carries out a menu switch that arrived meanwhile (the operations
// pump, and Music on or off is chosen inside a pump).
class MusicPlayer::Busy {
 public:
  Busy(MusicPlayer& player, EngineContext& context) : player_(player), context_(context) { ++player_.busy_; }
  ~Busy() {
    if (--player_.busy_ == 0) player_.runDeferredSwitch(context_);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  MusicPlayer& player_;
  EngineContext& context_;
};

int MusicPlayer::play(EngineContext& context, const char* name, int32_t loopFlag) {
  loop = loopFlag;
  if (!enabled) return 1;
  pieceName = name;
  Busy busy(*this, context);
  Platform& platform = *context.window;
  close(context);

  uint32_t device = 0;
  uint32_t error = 0;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    error = platform.openWave(name, device);
    if (!error) break;
    platform.sleep(kOpenRetrySleep);
  }
  if (error) {
    reportError(context, error, kCaptionMusicOpen);
    enabled = 0;
    isOpen = 0;
    return 0;
  }
  // The device is left open if the quit message arrives here: the process
  // ends right after, and the exit-time close does not know of it. Close it.
  if (!pumpMessages(platform)) {
    platform.closeWave(device);
    return 0;
  }
  deviceId = device;
  error = platform.playWave(device, loop ? WavePlay::Notify : WavePlay::Wait);
  if (error) {
    reportError(context, error, kCaptionMusicPlay);
    isOpen = 0;
    platform.closeWave(device);
    return 0;
  }
  isOpen = 1;
  return 1;
}

void MusicPlayer::close(EngineContext& context) {
  if (isOpen != 1 || enabled != 1) return;
  Busy busy(*this, context);
  const uint32_t error = context.window->closeWave(deviceId);
  deviceId = 0;
  isOpen = 0;
  if (error) reportError(context, error, kCaptionMusicClose);
}

void MusicPlayer::onNotify(EngineContext& context, uint32_t device) {
  if (device != deviceId || isOpen != 1 || loop != 1 || enabled != 1) return;
  Busy busy(*this, context);
  const uint32_t error = context.window->playWave(deviceId, WavePlay::FromStartNotify);
  if (error) reportError(context, error, kCaptionMusicReplay);
}

void MusicPlayer::reportError(EngineContext& context, uint32_t code, const char* captionSuffix) {
  Busy busy(*this, context);
  Platform& platform = *context.window;
  const std::string caption = readNameField(context.title) + captionSuffix;
  showMessage(context, waveErrorText(code), kMbOk | kMbIconExclamation, caption.c_str());
  platform.checkMenuItem(kCmdMusicOn, false);
  platform.checkMenuItem(kCmdMusicOff, true);
  platform.enableMenuItem(kCmdMusicOn, false);
  platform.enableMenuItem(kCmdMusicOff, false);
  enabled = 0;
  // Music is off for good: a switch chosen while the box was open has no effect.
  deferred_ = Switch::None;
}

void MusicPlayer::closeAtExit() {
  if (isOpen == 1 && platform_) platform_->closeWave(deviceId);
  isOpen = 0;
  deviceId = 0;
}

void MusicPlayer::switchOn(EngineContext& context) {
  if (busy_) {
    deferred_ = Switch::On;
    return;
  }
  enabled = 1;
  context.window->checkMenuItem(kCmdMusicOn, true);
  context.window->checkMenuItem(kCmdMusicOff, false);
  const std::string name = readNameField(context.musicName);
  if (!name.empty()) play(context, name.c_str(), 1);
}

void MusicPlayer::switchOff(EngineContext& context) {
  if (busy_) {
    deferred_ = Switch::Off;
    return;
  }
  close(context);
  context.window->checkMenuItem(kCmdMusicOn, false);
  context.window->checkMenuItem(kCmdMusicOff, true);
  enabled = 0;
}

void MusicPlayer::runDeferredSwitch(EngineContext& context) {
  const Switch pending = deferred_;
  deferred_ = Switch::None;
  if (pending == Switch::On) switchOn(context);
  if (pending == Switch::Off) switchOff(context);
}

}  // namespace rk
