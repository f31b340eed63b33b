/*
 * Keeps each opened wave piece as one page sound under a device id. open reads and decodes the
 * file to 16-bit samples, scales them to floats and hands them to the page. play restarts the
 * sound and records whether its end is to be reported. ended, fed by the page's PieceEnded input,
 * clears the playing flag. close stops and frees the sound and gives the id back to ids_.
 */
#include "platform/web/web_audio.hpp"

#include <vector>

#include "platform/platform.hpp"
#include "platform/wave_decoder.hpp"
#include "platform/wave_source.hpp"
#include "platform/web/page.hpp"

namespace rk {

WebAudio::~WebAudio() {
  // Sounds still open when the object goes are freed on the page.
  for (const auto& [device, piece] : pieces_) web::freeSound(piece.sound);
}

uint32_t WebAudio::open(const std::string& name, uint32_t& device) {
  device = 0;
  std::vector<uint8_t> bytes;
  WaveInfo info;
  if (const uint32_t error = loadWaveFile(name, bytes, info)) return error;
  const std::vector<int16_t> samples = decodeWave(bytes.data(), bytes.size(), info);
  // A file whose header reads but which decodes to no samples counts as damaged.
  if (samples.empty()) return kWaveErrDamaged;
  std::vector<float> floats(samples.size());
  // Dividing by 32768 maps -32768..32767 onto -1.0 up to just under 1.0; for example, 16384
  // becomes 0.5.
  for (size_t i = 0; i < samples.size(); ++i) floats[i] = float(samples[i]) / 32768.0f;
  // Frames are samples per channel: 88200 interleaved samples with 2 channels make 44100 frames.
  const int sound = web::createSound(floats.data(), uint32_t(samples.size() / size_t(info.channels)),
                                     info.channels, info.sampleRate);
  // Only a positive id from the page counts as a sound.
  if (sound <= 0) return kWaveErrNoDevice;
  device = ids_.take();
  // A zero device is treated as no free id. The page's sound is freed, because no entry will hold
  // it.
  if (device == 0) {
    web::freeSound(sound);
    return kWaveErrNoDevice;
  }
  pieces_[device] = Piece{name, sound, false, false};
  return 0;
}

uint32_t WebAudio::play(uint32_t device, bool notify) {
  auto it = pieces_.find(device);
  if (it == pieces_.end()) return kWaveErrBadDevice;
  // What plays is stopped without a word, then the piece starts from its beginning.
  web::stopSound(it->second.sound);
  if (!web::playSound(it->second.sound)) {
    // Cleared so that playing() is false and a wait on this piece ends at once.
    it->second.playing = false;
    return kWaveErrPlayFailed;
  }
  it->second.playing = true;
  it->second.notify = notify;
  return 0;
}

uint32_t WebAudio::close(uint32_t device) {
  auto it = pieces_.find(device);
  if (it == pieces_.end()) return kWaveErrBadDevice;
  web::stopSound(it->second.sound);
  web::freeSound(it->second.sound);
  // The id goes back to ids_ before the entry is erased, so a later open may take it again.
  ids_.give(device);
  pieces_.erase(it);
  return 0;
}

bool WebAudio::playing(uint32_t device) const {
  auto it = pieces_.find(device);
  return it != pieces_.end() && it->second.playing;
}

std::string WebAudio::name(uint32_t device) const {
  auto it = pieces_.find(device);
  return it == pieces_.end() ? std::string() : it->second.name;
}

bool WebAudio::ended(int sound, uint32_t& device) {
  for (auto& [id, piece] : pieces_) {
    // Only a playing piece matches. An end that arrives after close or a replay, or a second
    // report of the same end, finds nothing and returns false.
    if (piece.sound != sound || !piece.playing) continue;
    piece.playing = false;
    device = id;
    // device is set even when notify is false; only the return value tells whether to report the
    // end.
    return piece.notify;
  }
  return false;
}

}  // namespace rk
