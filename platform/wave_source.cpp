#include "platform/wave_source.hpp"

#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "platform/regular_file.hpp"

namespace rk {

uint32_t loadWaveFile(const std::string& name, std::vector<uint8_t>& bytes, WaveInfo& info) {
  InputFile file;
  // Pieces are read whole, so the size limit matters here most.
  if (!file.open(name, kWaveFileLimit)) return kWaveErrFileNotFound;
  const int64_t size = file.size();
  if (size < 0) return kWaveErrReadFailed;
  bytes.assign(size_t(size), 0);
  if (size > 0 && !file.read(bytes.data(), bytes.size())) return kWaveErrReadFailed;
  return uint32_t(parseWave(bytes.data(), bytes.size(), info));
}

}  // namespace rk
