/*
 * Turns a parsed file's data chunk into interleaved signed 16-bit samples. decodeWave chooses by
 * encoding. PCM is converted sample by sample. Either ADPCM kind is walked one blockAlign-sized
 * block at a time, and each block starts fresh per-channel state from its own header in
 * decodeImaBlock or decodeMsBlock. The block decoders append to one shared vector, which
 * decodeWave then cuts to whole frames and to at most info.frames.
 */
#include "platform/wave_decoder.hpp"

#include <algorithm>
#include <array>

#include "platform/little_endian.hpp"

namespace rk {
namespace {

// Samples and predictor fields are signed 16-bit numbers.
int16_t read16(const uint8_t* p) { return int16_t(readLe16(p)); }
// Predictions plus deltas can leave the 16-bit range; they saturate here instead of wrapping.
int16_t clamp16(int value) { return int16_t(std::clamp(value, -32768, 32767)); }

// IMA ADPCM ------------------------------------------------------------------

constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble's three magnitude bits: codes 0 to 3 move the step index down one, larger
// codes move it up faster.
constexpr std::array<int, 8> kImaIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8};

// Keeps the last sample and the step index; the index stays within 0 to 88 so the kImaSteps lookup
// never leaves the table.
struct ImaChannel {
  int sample = 0;
  int index = 0;
  int16_t next(uint8_t nibble) {
    const int step = kImaSteps[size_t(index)];
    // Sums fractions of the step per bit. With step 16 and nibble 0b0101, delta is 2 + 4 + 16 =
    // 22.
    int delta = step >> 3;
    if (nibble & 1) delta += step >> 2;
    if (nibble & 2) delta += step >> 1;
    if (nibble & 4) delta += step;
    if (nibble & 8) delta = -delta;
    sample = clamp16(sample + delta);
    index = std::clamp(index + kImaIndexSteps[nibble & 7], 0, 88);
    return int16_t(sample);
  }
};

// One block (or the shorter last one): a header a channel, then per channel
// runs of four bytes, eight samples each, the low nibble first.
void decodeImaBlock(const uint8_t* block, size_t size, int channels, std::vector<int16_t>& out) {
  // Four header bytes a channel: a 16-bit sample, a step-index byte and one byte not read.
  const size_t header = 4 * size_t(channels);
  if (size < header) return;
  std::array<ImaChannel, 2> state{};
  for (int c = 0; c < channels; ++c) {
    state[size_t(c)].sample = read16(block + 4 * c);
    state[size_t(c)].index = std::clamp(int(block[4 * c + 2]), 0, 88);
    // The header's sample is itself the block's first frame.
    out.push_back(int16_t(state[size_t(c)].sample));
  }
  // Each group holds four bytes a channel, which is eight frames; bytes too few for a whole group
  // are ignored. A stereo 2048-byte block gives (2048 - 8) / 8 = 255 groups, so 1 + 255 * 8 = 2041
  // frames.
  const size_t groups = (size - header) / (4 * size_t(channels));
  for (size_t g = 0; g < groups; ++g) {
    std::array<int16_t, 16> samples{};
    for (int c = 0; c < channels; ++c) {
      const uint8_t* bytes = block + header + (g * size_t(channels) + size_t(c)) * 4;
      for (int i = 0; i < 4; ++i) {
        samples[size_t(i * 2) * 2 + size_t(c)] = state[size_t(c)].next(bytes[i] & 0x0F);
        samples[size_t(i * 2 + 1) * 2 + size_t(c)] = state[size_t(c)].next(bytes[i] >> 4);
      }
    }
    for (int i = 0; i < 8; ++i)
      for (int c = 0; c < channels; ++c) out.push_back(samples[size_t(i) * 2 + size_t(c)]);
  }
}

// Microsoft ADPCM ------------------------------------------------------------

constexpr std::array<int, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                               768, 614, 512, 409, 307, 230, 230, 230};

struct MsChannel {
  int coefficient1 = 0, coefficient2 = 0;
  int delta = 0;
  int sample1 = 0, sample2 = 0;
  int16_t next(uint8_t nibble) {
    const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    // Predicts from the two previous samples, each weighted by its coefficient in 1/256 units.
    const int predicted = (sample1 * coefficient1 + sample2 * coefficient2) / 256;
    const int16_t sample = clamp16(predicted + signedNibble * delta);
    sample2 = sample1;
    sample1 = sample;
    // The delta is 16 bits wide: it stays within 16 and 65,535.
    delta = std::clamp(kMsAdaptation[nibble] * delta / 256, 16, 65535);
    return sample;
  }
};

// One block: per channel a predictor, a delta and two samples (each field
// for all channels in turn), then nibbles, the high one first, channels alternating.
void decodeMsBlock(const uint8_t* block, size_t size, int channels, const WaveInfo& info, std::vector<int16_t>& out) {
  const size_t header = 7 * size_t(channels);
  if (size < header) return;
  std::array<MsChannel, 2> state{};
  const size_t count = size_t(channels);
  for (size_t c = 0; c < count; ++c) {
    // A predictor index past the table falls back to the last pair. The table is never empty here,
    // because decodeWave skips that case.
    const size_t predictor = std::min<size_t>(block[c], info.coefficients.size() - 1);
    state[c].coefficient1 = info.coefficients[predictor].first;
    state[c].coefficient2 = info.coefficients[predictor].second;
    // The delta field is unsigned on disk, so it is cast back to 0 to 65,535.
    state[c].delta = uint16_t(read16(block + count + 2 * c));
    state[c].sample1 = read16(block + 3 * count + 2 * c);
    state[c].sample2 = read16(block + 5 * count + 2 * c);
  }
  // The older sample, sample2, is output first.
  for (size_t c = 0; c < count; ++c) out.push_back(int16_t(state[c].sample2));
  for (size_t c = 0; c < count; ++c) out.push_back(int16_t(state[c].sample1));
  size_t channel = 0;
  for (size_t i = header; i < size; ++i) {
    // The channel alternates with every nibble; for mono, count is 1 and both nibbles go to
    // channel 0.
    out.push_back(state[channel].next(block[i] >> 4));
    channel = (channel + 1) % count;
    out.push_back(state[channel].next(block[i] & 0x0F));
    channel = (channel + 1) % count;
  }
}

}  // namespace

std::vector<int16_t> decodeWave(const uint8_t* bytes, size_t size, const WaveInfo& info) {
  std::vector<int16_t> out;
  const size_t channels = size_t(info.channels);
  // The block decoders' state arrays hold only two channels.
  if (channels < 1 || channels > 2 || info.dataOffset > size) return out;
  const uint8_t* data = bytes + info.dataOffset;
  // A data size larger than the buffer is cut to the bytes actually present.
  const size_t dataSize = std::min(info.dataSize, size - info.dataOffset);
  const size_t wanted = size_t(info.frames) * channels;
  out.reserve(wanted);
  switch (info.encoding) {
    case WaveEncoding::Pcm:
      if (info.bitsPerSample == 8) {
        // 8-bit PCM is unsigned: 0xFF becomes 32512 and 0x00 becomes -32768.
        for (size_t i = 0; i < dataSize && out.size() < wanted; ++i) out.push_back(int16_t((data[i] ^ 0x80) << 8));
      } else {
        for (size_t i = 0; i + 1 < dataSize && out.size() < wanted; i += 2) out.push_back(read16(data + i));
      }
      break;
    case WaveEncoding::ImaAdpcm:
    case WaveEncoding::MsAdpcm:
      // A zero blockAlign would never advance the loop.
      if (info.blockAlign == 0) break;
      if (info.encoding == WaveEncoding::MsAdpcm && info.coefficients.empty()) break;
      for (size_t at = 0; at < dataSize && out.size() < wanted; at += info.blockAlign) {
        // The last block may be shorter than blockAlign.
        const size_t blockSize = std::min<size_t>(info.blockAlign, dataSize - at);
        if (info.encoding == WaveEncoding::ImaAdpcm)
          decodeImaBlock(data + at, blockSize, int(channels), out);
        else
          decodeMsBlock(data + at, blockSize, int(channels), info, out);
      }
      break;
  }
  // Drops samples past info.frames and any partial last frame.
  out.resize(std::min(out.size(), wanted) / channels * channels);
  return out;
}

}  // namespace rk
