/*
 * Builds wave files in memory. makeTone makes test samples, and writeWavPcm stores samples
 * directly. The two ADPCM writers cut the samples into blocks with blockFrames and encode each
 * channel with its own predictor state. adpcmFile then adds the format and fact chunks, and
 * writeRiff lays out every file. Each encoder state updates itself exactly as a decoder would, so
 * its predictions stay in step with what a player rebuilds.
 */
#include "tools/common/wav_writer.hpp"
#include "tools/common/little_endian.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rk::tools {
using std::size_t;
namespace {

// A sum that overshoots stays at -32768 or 32767 instead of wrapping.
int16_t clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The frames of one block, padded with the last frame of the sound (or silence).
std::vector<int16_t> blockFrames(const std::vector<int16_t>& interleaved, int channels,
                                 size_t firstFrame, int framesPerBlock) {
  size_t total = interleaved.size() / size_t(channels);
  std::vector<int16_t> out;
  for (int i = 0; i < framesPerBlock; ++i) {
    // Frames past the end repeat the last frame: with 600 frames at 505 a block, the second block
    // holds frames 505 to 599 and then 410 copies of frame 599.
    size_t frame = std::min(firstFrame + size_t(i), total == 0 ? 0 : total - 1);
    for (int c = 0; c < channels; ++c)
      out.push_back(total == 0 ? int16_t(0) : interleaved[frame * size_t(channels) + size_t(c)]);
  }
  return out;
}

std::vector<uint8_t> adpcmFile(uint16_t formatTag, int channels, int sampleRate, int blockAlign,
                               int framesPerBlock, const std::vector<uint8_t>& extra,
                               size_t frames, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> format;
  put16(format, formatTag);
  put16(format, uint32_t(channels));
  put32(format, uint32_t(sampleRate));
  // The average byte rate is computed in 64 bits: at 22050 Hz, 256-byte blocks of 505 frames give
  // 5644800 / 505 = 11177.
  put32(format, uint32_t(uint64_t(sampleRate) * uint32_t(blockAlign) / uint32_t(framesPerBlock)));
  put16(format, uint32_t(blockAlign));
  put16(format, 4);
  put16(format, uint32_t(extra.size()));
  format.insert(format.end(), extra.begin(), extra.end());
  std::vector<uint8_t> fact;
  put32(fact, uint32_t(frames));
  // The fact chunk carries the true frame count, since the data holds whole blocks including
  // padding.
  return writeRiff({{"fmt ", format}, {"fact", fact}, {"data", data}});
}

// IMA ADPCM: a 4-bit code per sample scales a step that the codes move through a table.
constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct ImaState {
  int predictor = 0;
  int index = 0;

  // Bit 8 of the code is the sign, and bits 4, 2 and 1 measure the difference in whole, half and
  // quarter steps. For example, from index 0 (step 7) and predictor 0, sample 10 gives code 6,
  // delta 0 + 7 + 3 = 10, predictor 10 and index 6.
  uint8_t encode(int sample) {
    int step = kImaSteps[index];
    int diff = sample - predictor;
    uint8_t code = 0;
    if (diff < 0) {
      code = 8;
      diff = -diff;
    }
    if (diff >= step) { code |= 4; diff -= step; }
    if (diff >= step / 2) { code |= 2; diff -= step / 2; }
    if (diff >= step / 4) code |= 1;
    // Follow the decoder exactly so that both sides keep the same state.
    int delta = step >> 3;
    if (code & 4) delta += step;
    if (code & 2) delta += step >> 1;
    if (code & 1) delta += step >> 2;
    predictor = clamp16(code & 8 ? predictor - delta : predictor + delta);
    // Small codes move the index down by one and large ones up by 2 to 8, held within the 89-entry
    // table.
    index = std::clamp(index + kImaIndexMoves[code & 7], 0, 88);
    return code;
  }
};

// Microsoft ADPCM: each block predicts from the two previous samples with one
// of seven coefficient pairs; a 4-bit code scales an adaptive delta.
constexpr int kMsCoefficients[7][2] = {{256, 0},   {512, -256}, {0, 0},     {192, 64},
                                       {240, 0},   {460, -208}, {392, -232}};
constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                   768, 614, 512, 409, 307, 230, 230, 230};

struct MsState {
  int coefficient = 0;
  int delta = 16;
  int sample1 = 0;  // the newest sample
  int sample2 = 0;

  // The error is rounded to the nearest multiple of delta and held within -8 to 7. For example,
  // with pair 256, 0, delta 16 and sample1 0, sample 100 gives code 6, decoded value 96, and new
  // delta 614 * 16 / 256 = 38.
  uint8_t encode(int sample) {
    const int* c = kMsCoefficients[coefficient];
    int predicted = (sample1 * c[0] + sample2 * c[1]) / 256;
    int error = sample - predicted;
    int code = error >= 0 ? (error + delta / 2) / delta : -((-error + delta / 2) / delta);
    code = std::clamp(code, -8, 7);
    int decoded = clamp16(predicted + code * delta);
    sample2 = sample1;
    sample1 = decoded;
    // A negative code keeps its two's complement low four bits, so -1 becomes 15.
    uint8_t nibble = uint8_t(code & 15);
    delta = std::max(16, kMsAdaptation[nibble] * delta / 256);
    return nibble;
  }
};

// A blockAlign of 0 or below picks 256 bytes per channel, 512 for stereo.
int defaultBlockAlign(int channels, int blockAlign) { return blockAlign > 0 ? blockAlign : 256 * channels; }

}  // namespace

std::vector<int16_t> makeTone(int frames, int channels, int sampleRate, double hz, int amplitude) {
  std::vector<int16_t> out;
  out.reserve(size_t(frames) * size_t(channels));
  for (int i = 0; i < frames; ++i) {
    double value = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / sampleRate);
    for (int c = 0; c < channels; ++c) out.push_back(clamp16(int(std::lround(value))));
  }
  return out;
}

std::vector<uint8_t> writeRiff(const std::vector<RiffChunk>& chunks, const std::string& form) {
  std::vector<uint8_t> body(form.begin(), form.end());
  for (const RiffChunk& chunk : chunks) {
    body.insert(body.end(), chunk.id.begin(), chunk.id.end());
    put32(body, uint32_t(chunk.body.size()));
    body.insert(body.end(), chunk.body.begin(), chunk.body.end());
    // An odd-sized body gets a pad byte that its size field does not count.
    if (chunk.body.size() % 2) body.push_back(0);
  }
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  // The RIFF size counts the form type and every chunk with its pad, but not the 8 bytes of the
  // RIFF id and size.
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> pcmFormatBody(int channels, int sampleRate, int bitsPerSample) {
  // Here blockAlign is the bytes of one frame: 4 for 16-bit stereo, so 44100 Hz gives a byte rate
  // of 176400.
  uint32_t blockAlign = uint32_t(channels * bitsPerSample / 8);
  std::vector<uint8_t> format;
  put16(format, 1);
  put16(format, uint32_t(channels));
  put32(format, uint32_t(sampleRate));
  put32(format, uint32_t(sampleRate) * blockAlign);
  put16(format, blockAlign);
  put16(format, uint32_t(bitsPerSample));
  return format;
}

std::vector<uint8_t> writeWavPcm(const std::vector<int16_t>& interleaved, int channels,
                                 int sampleRate, int bitsPerSample) {
  std::vector<uint8_t> data;
  for (int16_t sample : interleaved) {
    // 8-bit PCM is unsigned: the high byte is shifted up by 128, so -32768 becomes 0, 0 becomes
    // 128 and 32767 becomes 255.
    if (bitsPerSample == 8)
      data.push_back(uint8_t((sample >> 8) + 128));
    else
      put16(data, uint16_t(sample));
  }
  return writeRiff({{"fmt ", pcmFormatBody(channels, sampleRate, bitsPerSample)}, {"data", data}});
}

std::vector<uint8_t> writeWavImaAdpcm(const std::vector<int16_t>& interleaved, int channels,
                                      int sampleRate, int blockAlign) {
  blockAlign = defaultBlockAlign(channels, blockAlign);
  // A 4-byte header per channel holds the first frame; then 4 bits a sample.
  int framesPerBlock = (blockAlign - 4 * channels) * 2 / channels + 1;
  size_t frames = interleaved.size() / size_t(channels);
  std::vector<uint8_t> data;
  // The states live across blocks: each block resets the predictor to its first sample but keeps
  // the previous block's step index.
  std::vector<ImaState> states(static_cast<size_t>(channels));
  for (size_t first = 0; first < frames; first += size_t(framesPerBlock)) {
    std::vector<int16_t> block = blockFrames(interleaved, channels, first, framesPerBlock);
    for (int c = 0; c < channels; ++c) {
      ImaState& state = states[size_t(c)];
      state.predictor = block[size_t(c)];
      put16(data, uint16_t(block[size_t(c)]));
      data.push_back(uint8_t(state.index));
      data.push_back(0);
    }
    // Each channel in turn gives 8 samples as 4 bytes, low nibble first.
    for (int group = 1; group < framesPerBlock; group += 8) {
      for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < 8; i += 2) {
          auto sampleAt = [&](int frame) { return block[size_t(frame) * size_t(channels) + size_t(c)]; };
          uint8_t low = states[size_t(c)].encode(sampleAt(group + i));
          uint8_t high = states[size_t(c)].encode(sampleAt(group + i + 1));
          data.push_back(uint8_t(low | high << 4));
        }
      }
    }
  }
  std::vector<uint8_t> extra;
  put16(extra, uint32_t(framesPerBlock));
  return adpcmFile(0x11, channels, sampleRate, blockAlign, framesPerBlock, extra, frames, data);
}

std::vector<uint8_t> writeWavMsAdpcm(const std::vector<int16_t>& interleaved, int channels,
                                     int sampleRate, int blockAlign) {
  blockAlign = defaultBlockAlign(channels, blockAlign);
  // A 7-byte header per channel holds the first two frames; then 4 bits a sample.
  int framesPerBlock = (blockAlign - 7 * channels) * 2 / channels + 2;
  size_t frames = interleaved.size() / size_t(channels);
  std::vector<uint8_t> data;
  for (size_t first = 0; first < frames; first += size_t(framesPerBlock)) {
    std::vector<int16_t> block = blockFrames(interleaved, channels, first, framesPerBlock);
    auto sampleAt = [&](int frame, int c) { return block[size_t(frame) * size_t(channels) + size_t(c)]; };
    // These states start fresh in each block; the coefficient index stays 0 (pair 256, 0), so each
    // prediction is the newest sample alone.
    std::vector<MsState> states(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
      MsState& state = states[size_t(c)];
      state.sample2 = sampleAt(0, c);
      state.sample1 = sampleAt(1, c);
      // The starting delta is the gap between the two header samples, at least 16.
      state.delta = std::max(16, std::abs(state.sample1 - state.sample2));
    }
    // The header runs field by field across channels: all coefficient indices, then deltas, then
    // newest samples, then older ones.
    for (int c = 0; c < channels; ++c) data.push_back(uint8_t(states[size_t(c)].coefficient));
    for (int c = 0; c < channels; ++c) put16(data, uint16_t(states[size_t(c)].delta));
    for (int c = 0; c < channels; ++c) put16(data, uint16_t(states[size_t(c)].sample1));
    for (int c = 0; c < channels; ++c) put16(data, uint16_t(states[size_t(c)].sample2));
    // The codes follow frame by frame, channel by channel, high nibble first.
    std::vector<uint8_t> nibbles;
    for (int frame = 2; frame < framesPerBlock; ++frame)
      for (int c = 0; c < channels; ++c) nibbles.push_back(states[size_t(c)].encode(sampleAt(frame, c)));
    for (size_t i = 0; i + 1 < nibbles.size(); i += 2) data.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
  }
  std::vector<uint8_t> extra;
  put16(extra, uint32_t(framesPerBlock));
  // After frames per block come the number of coefficient pairs and the seven pairs themselves.
  put16(extra, 7);
  for (const auto& pair : kMsCoefficients) {
    put16(extra, uint16_t(pair[0]));
    put16(extra, uint16_t(pair[1]));
  }
  return adpcmFile(2, channels, sampleRate, blockAlign, framesPerBlock, extra, frames, data);
}

}  // namespace rk::tools
