// libFuzzer target: arbitrary bytes as a cut-out overlay, laid into the back
// buffer.
//
// The file type (the first two bytes) is never examined, so it doubles as
// the position: overlays cut at the left and top edges and ones refused at
// the right and bottom edges are both reached.
#include <cstdint>

#include "fuzz/loader_fuzz_support.hpp"
#include "graphics/overlay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rk::fuzz::holdBmpInput("in.bmp", data, size);
  rk::EngineContext& context = rk::fuzz::LoaderRun::context();
  const int x = size > 0 ? int8_t(data[0]) * 8 : 0;
  const int y = size > 1 ? int8_t(data[1]) * 8 : 0;
  rk::nuki_load(context, "in.bmp", x, y);
  return 0;
}
