// libFuzzer target: arbitrary bytes as a BMP file, read for its size, drawn
// into the back buffer with its colours and drawn with its own colours into
// an RGB picture.
//
// The file type (the first two bytes) is never examined, so it doubles as
// the drawing position: every placement, including ones that cut the picture
// at each edge, is reached.
#include <cstdint>

#include "fuzz/loader_fuzz_support.hpp"
#include "graphics/compatible_bitmap.hpp"
#include "graphics/dib.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rk::fuzz::holdBmpInput("in.bmp", data, size);
  rk::EngineContext& context = rk::fuzz::LoaderRun::context();
  const int x = size > 0 ? int8_t(data[0]) * 8 : 0;
  const int y = size > 1 ? int8_t(data[1]) * 8 : 0;

  int width = 0, height = 0;
  rk::getinformation(context, "in.bmp", &width, &height);
  rk::LoadDIB(context, rk::DrawTarget::of(context.backDc), "in.bmp", x, y);
  rk::RgbImage layer = rk::createCompatibleBitmap(96, 64);
  rk::chr_load(context, rk::DrawTarget::of(layer.view()), "in.bmp");
  return 0;
}
