// The header of a wave-audio file (RIFF "WAVE"), read from bytes in memory.
//
// Both backends read it: the desktop one to refuse what cannot be played
// before it reaches the mixer, the headless one to know how long a piece
// plays. The parser never reads outside the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rk {

enum class WaveEncoding : uint16_t { Pcm = 1, MsAdpcm = 2, ImaAdpcm = 0x11 };

struct WaveInfo {
  WaveEncoding encoding = WaveEncoding::Pcm;
  int channels = 0;
  uint32_t sampleRate = 0;
  int bitsPerSample = 0;
  uint32_t blockAlign = 0;
  uint32_t framesPerBlock = 0;  // ADPCM only
  std::vector<std::pair<int16_t, int16_t>> coefficients;  // Microsoft ADPCM's predictor pairs
  size_t dataOffset = 0;        // the samples: offset and size inside the file
  size_t dataSize = 0;
  uint64_t frames = 0;          // sample frames the data holds
  uint64_t milliseconds() const { return sampleRate ? frames * 1000 / sampleRate : 0; }
};

// Why a file cannot be played; the numbers are the seam's wave-audio error codes.
enum class WaveError : uint32_t {
  None = 0,
  NotWave = 2,      // no RIFF "WAVE" header (an empty file too)
  Damaged = 3,      // sizes that lie, chunks past the end, no format or no samples
  Unsupported = 4,  // an encoding, channel count or sample size we do not play
};

// What the player plays, for messages that tell an author what to give it.
constexpr const char* kPlayableWaves =
    "PCM of 8 or 16 bits, IMA ADPCM or Microsoft ADPCM (4 bits), mono or stereo";

WaveError parseWave(const uint8_t* bytes, size_t size, WaveInfo& info);

}  // namespace rk
