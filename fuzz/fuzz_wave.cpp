// libFuzzer target: arbitrary bytes as a wave-audio file, read from memory
// as the backends read a piece. Every byte the header says holds samples is
// read, so a data chunk reaching past the bytes is caught by ASan.
#include <cstdint>
#include <vector>

#include "platform/wave_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);  // exactly the input, no slack
  rk::WaveInfo info;
  if (rk::parseWave(bytes.data(), bytes.size(), info) != rk::WaveError::None) return 0;
  uint32_t sum = 0;
  for (size_t i = 0; i < info.dataSize; ++i) sum += bytes[info.dataOffset + i];
  volatile uint64_t length = info.milliseconds() + sum;
  (void)length;
  return 0;
}
