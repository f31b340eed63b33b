#include "platform/wave_source.hpp"

#include "platform/files.hpp"
#include "platform/platform.hpp"

namespace rk {
namespace {
constexpr uint64_t kLargestWaveFile = uint64_t(1) << 30;
}  // namespace

uint32_t loadWaveFile(const std::string& name, std::vector<uint8_t>& bytes, WaveInfo& info) {
  InputFile file;
  if (!file.open(name)) return kWaveErrFileNotFound;
  const int64_t size = file.size();
  if (size < 0) return kWaveErrReadFailed;
  // Pieces are read whole; one of more than a gigabyte is not music of that time.
  if (uint64_t(size) > kLargestWaveFile) return kWaveErrUnsupported;
  bytes.assign(size_t(size), 0);
  if (size > 0 && !file.read(bytes.data(), bytes.size())) return kWaveErrReadFailed;
  return uint32_t(parseWave(bytes.data(), bytes.size(), info));
}

}  // namespace rk
