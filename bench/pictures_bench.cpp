// Pictures: MAG decoding, one pan step, and how long each transition lasts
// on this machine's real clock compared with its least total time.
//
//   build/bench/pictures_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/context.hpp"
#include "graphics/blit.hpp"
#include "graphics/compatible_bitmap.hpp"
#include "graphics/mag.hpp"
#include "graphics/transitions.hpp"
#include "shell/display.hpp"
#include "tests/support/null_platform.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/mag_writer.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;

// The clock and sleep of the machine, as the game's own backend has them.
class RealClock : public test::NullPlatform {
 public:
  uint32_t tickCount() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  void sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

// A context with its display set up on the real clock.
struct Screen {
  RealClock platform;
  EngineContext context;
  Screen() {
    context.window = &platform;
    std::strcpy(context.title, "Rinkaden");
    setUpDisplay(context);
  }
};

// A folder of its own for the bench's picture files, the working directory.
const fs::path& workFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "rinkaden-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    fs::current_path(pattern);
    return fs::path(pattern);
  }();
  return folder;
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  workFolder();
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture like a story's background: smooth areas, which MAG turns into
// copies, with noisy detail, which stays new pixel data.
std::vector<uint8_t> indicesLikeABackground(int width, int height) {
  std::vector<uint8_t> indices;
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const bool detail = (x / 80 + y / 60) % 3 == 0;
      indices.push_back(uint8_t(detail ? (noise >> 16) : (y / 8 + x / 64) % 200));
    }
  return indices;
}

std::vector<tools::BmpColor> spreadColors() {
  std::vector<tools::BmpColor> colors;
  for (int i = 0; i < 256; ++i) colors.push_back({uint8_t(i), uint8_t(i * 5), uint8_t(255 - i)});
  return colors;
}

void writeBackgroundMag() {
  static const bool written = [] {
    tools::MagPicture picture{640, 400, true, spreadColors(), indicesLikeABackground(640, 400)};
    writeFile("bg.mag", tools::writeMag(picture));
    return true;
  }();
  (void)written;
}

void BM_LoadMag640x400x256(benchmark::State& state) {
  writeBackgroundMag();
  Screen screen;
  for (auto _ : state) {
    DibBlock dib = LoadMAG(screen.context, "bg.mag");
    benchmark::DoNotOptimize(dib.bytes.get());
  }
}
BENCHMARK(BM_LoadMag640x400x256)->Unit(benchmark::kMillisecond);

// Decoding, colours and drawing into the back buffer: what MagShow costs.
void BM_ShowMag640x400x256(benchmark::State& state) {
  writeBackgroundMag();
  Screen screen;
  for (auto _ : state) benchmark::DoNotOptimize(ShowMAG(screen.context, "bg.mag", 0, 0));
}
BENCHMARK(BM_ShowMag640x400x256)->Unit(benchmark::kMillisecond);

// One scroll step of a pan: the window and the back buffer scrolled by two
// pixels, and the uncovered strip copied into each from the off-screen picture.
void BM_PanStep(benchmark::State& state) {
  const bool vertical = state.range(0) != 0;
  Screen screen;
  EngineContext& context = screen.context;
  const std::vector<tools::BmpColor> colors = spreadColors();
  for (int i = 0; i < 256; ++i)
    context.backDc->colorTable[i] = RgbQuad{colors[size_t(i)].blue, colors[size_t(i)].green, colors[size_t(i)].red, 0};
  context.backDc->markColorTableChanged();
  RgbImage picture = createCompatibleBitmap(vertical ? 640 : 1280, vertical ? 930 : 465);
  const std::vector<uint8_t> indices = indicesLikeABackground(picture.width, picture.height);
  for (size_t i = 0; i < indices.size(); ++i) {
    const RgbQuad& q = context.backDc->colorTable[indices[i]];
    picture.pixels[i] = makeRgb(q.red, q.green, q.blue);
  }
  const DrawTarget offScreen = DrawTarget::of(picture.view());
  const Rect screenRect{0, 0, kScreenWidth, kScreenHeight};
  int p = vertical ? kScreenHeight : kScreenWidth;
  for (auto _ : state) {
    for (DrawTarget target : {DrawTarget::of(context.windowDc), DrawTarget::of(context.backDc)}) {
      const Rect strip = scrollRect(target, screenRect, vertical ? 0 : -2, vertical ? -2 : 0);
      copyRect(target, strip.x, strip.y, offScreen, vertical ? 0 : p, vertical ? p : 0,
               strip.width, strip.height);
    }
    p += 2;
    if (p >= (vertical ? picture.height : picture.width)) p = vertical ? kScreenHeight : kScreenWidth;
  }
}
BENCHMARK(BM_PanStep)->Arg(1)->Arg(0)->ArgName("vertical")->Unit(benchmark::kMicrosecond);

// Each transition once per iteration on the real clock; "ratio" is the time
// it took over its least total time (1.0 is exact).
void runTimed(benchmark::State& state, double leastMs, int (*transition)(Display&)) {
  Screen screen;
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    transition(screen.context);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ratio"] = totalMs / double(state.iterations()) / leastMs;
}

void BM_CheckerRevealRealTime(benchmark::State& state) { runTimed(state, 80, checkerReveal); }
void BM_CrossRowWipeRealTime(benchmark::State& state) { runTimed(state, 240, crossRowWipe); }
void BM_CrossColumnWipeRealTime(benchmark::State& state) { runTimed(state, 400, crossColumnWipe); }

// A pan over a 640 x 565 picture: the reveal and 50 scroll steps, 1080 ms at least.
void BM_PanToBottomRealTime(benchmark::State& state) {
  static const bool written = [] {
    writeFile("tall.bmp", tools::writeBmp({640, 565, 8, spreadColors(), indicesLikeABackground(640, 565)}));
    return true;
  }();
  (void)written;
  runTimed(state, 80 + 50 * 20, [](Display& context) { return panToBottom(context, "tall.bmp", 0, 0); });
}

BENCHMARK(BM_CheckerRevealRealTime)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossRowWipeRealTime)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossColumnWipeRealTime)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanToBottomRealTime)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rk
