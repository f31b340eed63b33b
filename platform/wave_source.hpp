// A wave-audio piece named by the story: its file read whole and checked.
// Shared by both backends so that a file fails in the same way on each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wave_file.hpp"

namespace rk {

// Reads the named story file into bytes and reads its header into info.
// Returns 0 or a wave-audio error code (platform.hpp).
uint32_t loadWaveFile(const std::string& name, std::vector<uint8_t>& bytes, WaveInfo& info);

}  // namespace rk
