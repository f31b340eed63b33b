// Our own wave decoder (the browser's, which has no ADPCM) against SDL's
// decoding of the same files on the desktop: the same samples, one for one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/wave_decoder.hpp"
#include "platform/wave_file.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

// SDL's samples as signed 16-bit (8-bit PCM is converted as SDL's mixer would).
std::vector<int16_t> decodeWithSdl(const std::vector<uint8_t>& file) {
  SDL_AudioSpec decoded;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), int(file.size()));
  if (!SDL_LoadWAV_RW(source, 1, &decoded, &buffer, &length)) {
    ADD_FAILURE() << SDL_GetError();
    return {};
  }
  std::vector<int16_t> samples;
  if (decoded.format == AUDIO_U8) {
    for (Uint32 i = 0; i < length; ++i) samples.push_back(int16_t((buffer[i] ^ 0x80) << 8));
  } else {
    EXPECT_EQ(decoded.format, AUDIO_S16LSB);
    samples.resize(length / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
  }
  SDL_FreeWAV(buffer);
  return samples;
}

TEST(WaveDecoder, DecodesEveryEncodingAsSdlDoes) {
  struct Case {
    std::string name;
    std::vector<uint8_t> file;
  };
  // A tone with a loud click, so the ADPCM steps reach their limits and clamp.
  auto sound = [](int channels) {
    std::vector<int16_t> samples = tools::makeTone(5000, channels, 22050, 440.0);
    for (size_t i = 1000; i < 1200; ++i) samples[i] = (i % 2) ? 32767 : -32768;
    return samples;
  };
  const Case cases[] = {
      {"pcm 8 mono", tools::writeWavPcm(sound(1), 1, 22050, 8)},
      {"pcm 16 stereo", tools::writeWavPcm(sound(2), 2, 22050, 16)},
      {"ima mono", tools::writeWavImaAdpcm(sound(1), 1, 22050)},
      {"ima stereo", tools::writeWavImaAdpcm(sound(2), 2, 22050)},
      {"ima stereo, short blocks", tools::writeWavImaAdpcm(sound(2), 2, 22050, 72)},
      {"ms mono", tools::writeWavMsAdpcm(sound(1), 1, 22050)},
      {"ms stereo", tools::writeWavMsAdpcm(sound(2), 2, 22050)},
      {"ms stereo, short blocks", tools::writeWavMsAdpcm(sound(2), 2, 22050, 70)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveInfo info;
    ASSERT_EQ(parseWave(c.file.data(), c.file.size(), info), WaveError::None);
    const std::vector<int16_t> ours = decodeWave(c.file.data(), c.file.size(), info);
    EXPECT_EQ(ours.size(), info.frames * uint64_t(info.channels));
    const std::vector<int16_t> sdl = decodeWithSdl(c.file);
    ASSERT_EQ(ours.size(), sdl.size());
    size_t differences = 0, first = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      if (ours[i] != sdl[i] && differences++ == 0) first = i;
    }
    EXPECT_EQ(differences, 0u) << "first at sample " << first << ": " << ours[first] << " against " << sdl[first];
  }
}

TEST(WaveDecoder, AFileCutOffInsideABlockGivesWhatItsHeaderPromisesAndReadsNoFurther) {
  std::vector<uint8_t> file = tools::writeWavImaAdpcm(tools::makeTone(3000, 2, 22050, 300.0), 2, 22050);
  WaveInfo info;
  ASSERT_EQ(parseWave(file.data(), file.size(), info), WaveError::None);
  // The data claims more than the bytes given hold.
  const size_t cut = info.dataOffset + info.blockAlign + 20;
  const std::vector<int16_t> samples = decodeWave(file.data(), cut, info);
  EXPECT_LE(samples.size(), info.frames * 2);
  EXPECT_EQ(samples.size() % 2, 0u);
  EXPECT_GT(samples.size(), size_t(info.framesPerBlock) * 2);
}

}  // namespace
}  // namespace rk
