// Wave-audio samples decoded to 16-bit PCM: 8- and 16-bit PCM, IMA ADPCM and
// Microsoft ADPCM, for a backend whose output decodes none of them itself
// (a browser's Web Audio). The decoding is the usual one for these formats,
// the one SDL does on the desktop, sample for sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wave_file.hpp"

namespace rk {

// The samples of a parsed file (parseWave), channels interleaved: exactly
// info.frames frames. Never reads outside bytes.
std::vector<int16_t> decodeWave(const uint8_t* bytes, size_t size, const WaveInfo& info);

}  // namespace rk
