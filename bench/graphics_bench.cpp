// The layer's show and hide at full screen size, and loading a full-screen
// 8-bit BMP picture into the back buffer: the copies and colour conversions
// that every scene change pays for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/context.hpp"
#include "graphics/dib.hpp"
#include "graphics/layer.hpp"
#include "tools/common/bmp_writer.hpp"

namespace {

namespace fs = std::filesystem;

// A picture as a story has them: smooth bands of colour (flat) or every
// pixel a different index from its neighbour (busy, the worst case).
rk::tools::BmpPicture screenPicture(bool busy) {
  rk::tools::BmpPicture p{rk::kScreenWidth, rk::kScreenHeight, 8, {}, {}};
  for (int i = 0; i < 256; ++i)
    p.colors.push_back({uint8_t(i), uint8_t((i * 7) & 0xFF), uint8_t(255 - i)});
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.indices.push_back(uint8_t(busy ? (x * 31 + y * 17) : (y / 2 + x / 40)));
  return p;
}

// A display without a platform: the window is a plain RGB frame.
struct Screen {
  rk::EngineContext context;
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(rk::kScreenWidth) * rk::kScreenHeight);
  fs::path dir;

  Screen() {
    context.screenSurface = std::make_unique<rk::BackBuffer>();
    context.backDc = context.screenSurface.get();
    context.windowDc = rk::RgbView{frame.data(), rk::kScreenWidth, rk::kScreenHeight};
    std::string pattern = (fs::temp_directory_path() / "rinkaden-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
  }
  ~Screen() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
};

void BM_LayerShowAndHideFullScreen(benchmark::State& state) {
  Screen screen;
  const std::string picture = screen.write("layer.bmp", rk::tools::writeBmp(screenPicture(state.range(0))));
  rk::LoadDIB(screen.context, rk::DrawTarget::of(screen.context.backDc), picture.c_str(), 0, 0);
  rk::PresentScreen(screen.context);
  rk::Layer layer(screen.context);
  layer.Load(screen.context, 0, 0, picture.c_str());
  for (auto _ : state) {
    layer.Show(screen.context);
    layer.Hide(screen.context);
    benchmark::DoNotOptimize(screen.frame.data());
  }
}
BENCHMARK(BM_LayerShowAndHideFullScreen)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadDibFullScreenIntoBackBuffer(benchmark::State& state) {
  Screen screen;
  const std::string picture = screen.write("bg.bmp", rk::tools::writeBmp(screenPicture(state.range(0))));
  for (auto _ : state) {
    rk::LoadDIB(screen.context, rk::DrawTarget::of(screen.context.backDc), picture.c_str(), 0, 0);
    benchmark::DoNotOptimize(screen.context.backDc->bits);
  }
}
BENCHMARK(BM_LoadDibFullScreenIntoBackBuffer)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
