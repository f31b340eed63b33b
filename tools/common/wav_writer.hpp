// Writes wave-audio files (RIFF "WAVE"): for the demo story's music and for test fixtures.
//
// Samples come in as signed 16-bit values, channels interleaved (left first).
// PCM files store them as 8 or 16 bits; the two ADPCM writers encode them the
// way the sound tools of the 1990s did (IMA ADPCM, format 0x11, and Microsoft
// ADPCM, format 2), in blocks of blockAlign bytes. The last block is padded
// with the final frame, and a "fact" chunk holds the true frame count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rk::tools {

// A 16-bit PCM tone: frames frames of a sine wave of frequency hz, the same
// on every channel.
std::vector<int16_t> makeTone(int frames, int channels, int sampleRate, double hz,
                              int amplitude = 12000);

// bitsPerSample 8 (unsigned bytes) or 16 (signed little-endian).
std::vector<uint8_t> writeWavPcm(const std::vector<int16_t>& interleaved, int channels,
                                 int sampleRate, int bitsPerSample);

// blockAlign 0 picks 256 bytes per channel, as the tools of that time did.
std::vector<uint8_t> writeWavImaAdpcm(const std::vector<int16_t>& interleaved, int channels,
                                      int sampleRate, int blockAlign = 0);
std::vector<uint8_t> writeWavMsAdpcm(const std::vector<int16_t>& interleaved, int channels,
                                     int sampleRate, int blockAlign = 0);

// Any RIFF file from its chunks, each written as id, 32-bit size, body and a
// pad byte for odd sizes: for fixtures that need exact bytes.
struct RiffChunk {
  std::string id;  // four characters
  std::vector<uint8_t> body;
};
std::vector<uint8_t> writeRiff(const std::vector<RiffChunk>& chunks, const std::string& form = "WAVE");

// The 16-byte "fmt " body of a plain PCM file.
std::vector<uint8_t> pcmFormatBody(int channels, int sampleRate, int bitsPerSample);

}  // namespace rk::tools
