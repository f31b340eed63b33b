#include "platform/wave_file.hpp"

#include <cstring>

#include "platform/little_endian.hpp"

namespace rk {
namespace {

constexpr uint32_t kHighestSampleRate = 384000;

// The format chunk's fields; extra is what follows the 16 common bytes.
WaveError readFormat(const uint8_t* body, size_t size, WaveInfo& info) {
  if (size < 16) return WaveError::Damaged;
  const uint16_t tag = readLe16(body);
  info.channels = readLe16(body + 2);
  info.sampleRate = readLe32(body + 4);
  info.blockAlign = readLe16(body + 12);
  info.bitsPerSample = readLe16(body + 14);
  if (tag != 1 && tag != 2 && tag != 0x11) return WaveError::Unsupported;
  info.encoding = WaveEncoding(tag);
  if (info.channels < 1 || info.channels > 2) return WaveError::Unsupported;
  if (info.sampleRate == 0 || info.blockAlign == 0) return WaveError::Damaged;
  if (info.sampleRate > kHighestSampleRate) return WaveError::Unsupported;
  const uint32_t channels = uint32_t(info.channels);

  if (info.encoding == WaveEncoding::Pcm) {
    if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return WaveError::Unsupported;
    if (info.blockAlign != channels * uint32_t(info.bitsPerSample) / 8) return WaveError::Damaged;
    return WaveError::None;
  }
  // ADPCM: 4 bits a sample, and a count of frames per block after the size of the extra bytes.
  if (info.bitsPerSample != 4) return WaveError::Unsupported;
  if (size < 20 || readLe16(body + 16) < 2 || size < 18u + readLe16(body + 16)) return WaveError::Damaged;
  info.framesPerBlock = readLe16(body + 18);
  uint32_t headerBytes = 0, firstFrames = 0;
  if (info.encoding == WaveEncoding::ImaAdpcm) {
    headerBytes = 4 * channels;  // first sample and step index, per channel
    firstFrames = 1;
  } else {
    // The coefficient pairs follow: at least the seven standard ones.
    if (readLe16(body + 16) < 4) return WaveError::Damaged;
    const uint32_t pairs = readLe16(body + 20);
    if (pairs < 7 || pairs > 256 || readLe16(body + 16) < 4 + 4 * pairs) return WaveError::Damaged;
    for (uint32_t i = 0; i < pairs; ++i)
      info.coefficients.emplace_back(int16_t(readLe16(body + 22 + 4 * i)), int16_t(readLe16(body + 24 + 4 * i)));
    headerBytes = 7 * channels;  // predictor, delta and two samples, per channel
    firstFrames = 2;
  }
  if (info.blockAlign <= headerBytes) return WaveError::Damaged;
  const uint32_t expected = (info.blockAlign - headerBytes) * 2 / channels + firstFrames;
  if (info.encoding == WaveEncoding::ImaAdpcm && (info.blockAlign - headerBytes) % (4 * channels) != 0)
    return WaveError::Damaged;
  if (info.framesPerBlock != expected) return WaveError::Damaged;
  return WaveError::None;
}

uint64_t countFrames(const WaveInfo& info) {
  const uint64_t blocks = info.dataSize / info.blockAlign;
  const uint64_t rest = info.dataSize % info.blockAlign;
  if (info.encoding == WaveEncoding::Pcm) return blocks;
  const uint64_t channels = uint64_t(info.channels);
  // A shorter last block holds as many frames as its whole bytes carry.
  uint64_t tail = 0;
  if (info.encoding == WaveEncoding::ImaAdpcm && rest >= 4 * channels)
    tail = 1 + (rest - 4 * channels) / (4 * channels) * 8;
  if (info.encoding == WaveEncoding::MsAdpcm && rest >= 7 * channels)
    tail = 2 + (rest - 7 * channels) * 2 / channels;
  return blocks * info.framesPerBlock + tail;
}

}  // namespace

WaveError parseWave(const uint8_t* bytes, size_t size, WaveInfo& info) {
  info = WaveInfo{};
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return WaveError::NotWave;
  // The RIFF size covers everything after its own field; a file shorter than
  // that was cut off. Bytes after it are not part of the sound.
  const uint64_t riffSize = readLe32(bytes + 4);
  if (riffSize < 4 || riffSize > size - 8) return WaveError::Damaged;
  const size_t end = size_t(8 + riffSize);

  bool haveFormat = false, haveData = false;
  size_t offset = 12;
  while (end - offset >= 8) {
    const uint8_t* header = bytes + offset;
    const uint64_t chunkSize = readLe32(header + 4);
    const size_t body = offset + 8;
    if (chunkSize > end - body) return WaveError::Damaged;
    if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      const WaveError error = readFormat(bytes + body, size_t(chunkSize), info);
      if (error != WaveError::None) return error;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      info.dataOffset = body;
      info.dataSize = size_t(chunkSize);
      haveData = true;
    }
    // Chunks are padded to an even size; the pad of the last one may be missing.
    offset = body + size_t(chunkSize);
    if (chunkSize % 2 && offset < end) ++offset;
  }
  if (!haveFormat || !haveData) return WaveError::Damaged;
  info.frames = countFrames(info);
  if (info.frames == 0) return WaveError::Damaged;
  return WaveError::None;
}

}  // namespace rk
