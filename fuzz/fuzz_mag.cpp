// libFuzzer target: arbitrary bytes as a MAG picture, decoded and drawn into
// the back buffer a little left of its edge, so drawing cuts it.
//
// Inputs whose header asks for a big picture are passed over: the decoder
// runs the same paths for a small one, and a big one takes a thousand times
// as long (the size limits have their own tests).
#include <cstdint>
#include <cstring>

#include "fuzz/loader_fuzz_support.hpp"
#include "graphics/mag.hpp"

namespace {

constexpr int64_t kMostPixels = 256 * 256;

int16_t read16(const uint8_t* at) { return int16_t(uint16_t(at[0] | (at[1] << 8))); }

// The picture's size as the header gives it (0 when there is no header).
int64_t declaredPixels(const uint8_t* data, size_t size) {
  const void* end = size > 8 ? std::memchr(data + 8, 0x1A, size - 8) : nullptr;
  if (!end) return 0;
  const size_t header = size_t(static_cast<const uint8_t*>(end) - data) + 1;
  if (size < header + 12) return 0;
  const uint8_t* h = data + header;
  const int perColumn = (h[3] & 0x80) ? 4 : 8;
  const int64_t columns = read16(h + 8) / perColumn - read16(h + 4) / perColumn + 1;
  const int64_t rows = int64_t(read16(h + 10)) - read16(h + 6) + 1;
  return columns * perColumn * rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (declaredPixels(data, size) > kMostPixels) return -1;
  rk::fuzz::holdInput("in.mag", data, size);
  rk::EngineContext& context = rk::fuzz::LoaderRun::context();
  rk::ShowMAG(context, "in.mag", -5, 7);
  return 0;
}
