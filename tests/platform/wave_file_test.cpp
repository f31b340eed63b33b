// Reading wave-file headers: what each encoding's length comes to, and every
// kind of bad file refused with its own error, never read past its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wave_file.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

using tools::RiffChunk;

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // Writes little-endian: byte i gets bits 8i to 8i+7, so 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The parser gets an exact-size copy, so reading past it is caught by the sanitizers.
WaveError parse(const std::vector<uint8_t>& bytes, WaveInfo& info) {
  std::vector<uint8_t> copy(bytes);
  return parseWave(copy.data(), copy.size(), info);
}

TEST(WaveFile, EachEncodingGivesItsFramesAndLength) {
  const std::vector<int16_t> mono = tools::makeTone(11025, 1, 11025, 440);
  const std::vector<int16_t> stereo = tools::makeTone(22050, 2, 22050, 440);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    WaveEncoding encoding;
    int channels;
    uint64_t frames;
    uint64_t milliseconds;
  } cases[] = {
      {"8-bit mono", tools::writeWavPcm(mono, 1, 11025, 8), WaveEncoding::Pcm, 1, 11025, 1000},
      {"16-bit stereo", tools::writeWavPcm(stereo, 2, 22050, 16), WaveEncoding::Pcm, 2, 22050, 1000},
      // Whole blocks of 505 (IMA) and 500 (MS) frames, the last one padded.
      {"IMA mono", tools::writeWavImaAdpcm(mono, 1, 11025), WaveEncoding::ImaAdpcm, 1, 22 * 505, 1007},
      {"IMA stereo", tools::writeWavImaAdpcm(stereo, 2, 22050), WaveEncoding::ImaAdpcm, 2, 44 * 505, 1007},
      {"MS mono", tools::writeWavMsAdpcm(mono, 1, 11025), WaveEncoding::MsAdpcm, 1, 23 * 500, 1043},
      {"MS stereo", tools::writeWavMsAdpcm(stereo, 2, 22050), WaveEncoding::MsAdpcm, 2, 45 * 500, 1020},
  };
  // milliseconds is frames*1000/rate rounded down: IMA mono has 22*505 = 11110 frames at 11025 a
  // second, which is 1007.7, reported as 1007.
  for (const Case& c : cases) {
    WaveInfo info;
    EXPECT_EQ(parse(c.file, info), WaveError::None) << c.what;
    EXPECT_EQ(info.encoding, c.encoding) << c.what;
    EXPECT_EQ(info.channels, c.channels) << c.what;
    EXPECT_EQ(info.frames, c.frames) << c.what;
    EXPECT_EQ(info.milliseconds(), c.milliseconds) << c.what;
  }
}

TEST(WaveFile, ChunksBeforeTheSamplesAndACutLastBlockAreRead) {
  const std::vector<int16_t> tone = tools::makeTone(1000, 1, 8000, 440);
  // A list chunk of odd size (with its pad byte) before "fmt ".
  std::vector<uint8_t> file = tools::writeRiff(
      {{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", tools::pcmFormatBody(1, 8000, 16)},
       {"data", std::vector<uint8_t>(2000, 0)}});
  WaveInfo info;
  ASSERT_EQ(parse(file, info), WaveError::None);
  // 2000 bytes of 16-bit mono samples are 2000/2 = 1000 frames; the odd LIST body is read over
  // along with its pad byte.
  EXPECT_EQ(info.frames, 1000u);
  // The data chunk is last, so its bytes run exactly to the end of the file.
  EXPECT_EQ(info.dataOffset + info.dataSize, file.size());

  // An IMA file whose last block stops after its header and 8 bytes: 1 + 16 frames.
  std::vector<uint8_t> ima = tools::writeWavImaAdpcm(tone, 1, 8000);
  ASSERT_EQ(parse(ima, info), WaveError::None);
  // Mono IMA blocks here are 256 bytes; all but the last block count as whole.
  const uint64_t wholeBlocks = info.dataSize / 256 - 1;
  // Cutting 244 bytes leaves 12 of the last block: its 4-byte header and 8 bytes of samples.
  const size_t cut = 256 - 12;
  ima.resize(ima.size() - cut);
  // Both size fields are shrunk to match: the RIFF size (file size minus 8) at offset 4, and the
  // data size just before dataOffset.
  put32(ima, 4, uint32_t(ima.size() - 8));
  put32(ima, info.dataOffset - 4, uint32_t(info.dataSize - cut));
  ASSERT_EQ(parse(ima, info), WaveError::None);
  // The block header gives one frame and each byte holds two 4-bit samples, so 1 + 8*2 = 17; a
  // whole block gives 1 + 252*2 = 505.
  EXPECT_EQ(info.frames, wholeBlocks * 505 + 17);
}

TEST(WaveFile, BadFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = tools::writeWavPcm(tools::makeTone(100, 1, 8000, 440), 1, 8000, 16);
  // The 100 frames of 16-bit mono are the last 200 bytes, and the data chunk's 4-byte size field
  // comes just before them.
  const size_t dataSizeAt = good.size() - 200 - 4;  // the data chunk's size field
  auto changed = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    return bytes;
  };
  auto format = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits,
                   std::vector<uint8_t> extra = {}) {
    // Builds a 16-byte format body of tag, channels, rate, byte rate (rate*align), block size and
    // bits, followed by any extra bytes; only the low byte of channels and bits is set.
    std::vector<uint8_t> body{uint8_t(tag), uint8_t(tag >> 8), uint8_t(channels), 0};
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(rate >> (8 * i)));
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(rate * align >> (8 * i)));
    body.insert(body.end(), {uint8_t(align), uint8_t(align >> 8), uint8_t(bits), 0});
    body.insert(body.end(), extra.begin(), extra.end());
    return tools::writeRiff({{"fmt ", body}, {"data", std::vector<uint8_t>(512, 0)}});
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    WaveError error;
  } cases[] = {
      {"empty file", {}, WaveError::NotWave},
      {"eleven bytes", std::vector<uint8_t>(good.begin(), good.begin() + 11), WaveError::NotWave},
      {"a picture", changed([](auto& b) { b[0] = 'B'; b[1] = 'M'; }), WaveError::NotWave},
      {"RIFF but not WAVE", changed([](auto& b) { b[8] = 'A'; b[9] = 'V'; b[10] = 'I'; b[11] = ' '; }),
       WaveError::NotWave},
      {"RIFF size past the end", changed([](auto& b) { put32(b, 4, uint32_t(b.size())); }), WaveError::Damaged},
      {"RIFF size too small for its chunks", changed([](auto& b) { put32(b, 4, 20); }), WaveError::Damaged},
      {"data past the end", changed([&](auto& b) { put32(b, dataSizeAt, 201); }), WaveError::Damaged},
      {"data size near 4 GB", changed([&](auto& b) { put32(b, dataSizeAt, 0xFFFFFFF0u); }), WaveError::Damaged},
      {"cut in the middle of the samples", std::vector<uint8_t>(good.begin(), good.end() - 50), WaveError::Damaged},
      {"no data chunk", tools::writeRiff({{"fmt ", tools::pcmFormatBody(1, 8000, 16)}}), WaveError::Damaged},
      {"no format chunk", tools::writeRiff({{"data", {1, 2, 3, 4}}}), WaveError::Damaged},
      {"no samples", tools::writeRiff({{"fmt ", tools::pcmFormatBody(1, 8000, 16)}, {"data", {}}}),
       WaveError::Damaged},
      {"format chunk of 14 bytes", tools::writeRiff({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", {1, 2}}}),
       WaveError::Damaged},
      {"rate 0", format(1, 1, 0, 2, 16), WaveError::Damaged},
      {"block size that lies", format(1, 2, 8000, 2, 16), WaveError::Damaged},
      {"IMA frames per block that lie", format(0x11, 1, 8000, 256, 4, {2, 0, 0xF4, 1}), WaveError::Damaged},
      {"IMA without its extra bytes", format(0x11, 1, 8000, 256, 4), WaveError::Damaged},
      {"MS without coefficients", format(2, 1, 8000, 256, 4, {4, 0, 0xF4, 1, 7, 0}), WaveError::Damaged},
      {"float samples", format(3, 1, 8000, 4, 32), WaveError::Unsupported},
      {"mu-law", format(7, 1, 8000, 1, 8), WaveError::Unsupported},
      {"MPEG layer 3", format(0x55, 2, 44100, 1, 0), WaveError::Unsupported},
      {"six channels", format(1, 6, 8000, 12, 16), WaveError::Unsupported},
      {"24-bit samples", format(1, 1, 8000, 3, 24), WaveError::Unsupported},
  };
  for (const Case& c : cases) {
    WaveInfo info;
    EXPECT_EQ(parse(c.file, info), c.error) << c.what;
  }
}

}  // namespace
}  // namespace rk
