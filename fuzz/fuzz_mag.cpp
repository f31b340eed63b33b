// libFuzzer target: arbitrary bytes as a MAG picture, decoded and drawn into
// the back buffer a little left of its edge, so drawing cuts it.
#include <cstdint>

#include "fuzz/loader_fuzz_support.hpp"
#include "graphics/mag.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rk::fuzz::writeInput("in.mag", data, size);
  rk::fuzz::LoaderRun run;
  rk::ShowMAG(run.context, "in.mag", -5, 7);
  return 0;
}
