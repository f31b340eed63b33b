// Measures the desktop backend's wave audio and prints the figures; asserts
// nothing (run it by hand: SDL_AUDIODRIVER=disk with_xvfb.sh rinkaden_audio_measurements).
//  - the time to open the audio device (with a short piece), then a 1-minute
//    44.1 kHz 16-bit stereo piece, the first time and after;
//  - the gap between the end of a looping piece and its restart, read from
//    what the disk driver wrote, while the main thread waits as a click wait
//    does (10 ms sleeps between pumps) and while it busy-waits (pumps without
//    sleeping, as the character delay and transitions do).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct LoopState {
  SdlPlatform* platform = nullptr;
  uint32_t device = 0;
  int restarts = 0;
};

intptr_t restartOnEnd(void* user, const Message& message) {
  auto& state = *static_cast<LoopState*>(user);
  if (message.type == MessageType::MusicNotify && message.param == state.device) {
    state.platform->playWave(state.device, WavePlay::FromStartNotify);
    ++state.restarts;
  }
  return 0;
}

void pumpFor(SdlPlatform& platform, double milliseconds, bool sleepBetween) {
  const auto start = Clock::now();
  while (msSince(start) < milliseconds) {
    Message message;
    while (platform.peekMessage()) {
      if (!platform.getMessage(message)) return;
      platform.dispatchMessage(message);
    }
    if (sleepBetween) platform.sleep(10);
  }
}

// Gaps (ms) between consecutive whole copies of piece in the output.
std::vector<double> gaps(const std::vector<int16_t>& output, const std::vector<int16_t>& piece) {
  std::vector<double> result;
  auto at = output.begin();
  long previousEnd = -1;
  while ((at = std::search(at, output.end(), piece.begin(), piece.end())) != output.end()) {
    const long start = long(at - output.begin());
    if (previousEnd >= 0) result.push_back(double(start - previousEnd) / 2 / 44.1);
    previousEnd = start + long(piece.size());
    at += std::ptrdiff_t(piece.size());
  }
  return result;
}

void report(const char* what, std::vector<double> values) {
  if (values.empty()) {
    std::printf("%s: no samples\n", what);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%s: n=%zu min %.1f median %.1f max %.1f ms\n", what, values.size(), values.front(),
              values[values.size() / 2], values.back());
}

int run() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || std::string(driver) != "disk") {
    std::printf("run with SDL_AUDIODRIVER=disk (the gaps are read from its file)\n");
    return 2;
  }
  test::TempDir dir;
  test::ScopedCurrentDir cwd(dir.path());
  const fs::path output = dir.path() / "audio.raw";
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

  dir.write("minute.wav", tools::writeWavPcm(tools::makeTone(44100 * 60, 2, 44100, 440), 2, 44100, 16));
  const std::vector<int16_t> piece = tools::makeTone(44100 / 4, 2, 44100, 660, 8000);
  dir.write("loop.wav", tools::writeWavPcm(piece, 2, 44100, 16));

  SdlPlatform platform;
  LoopState state{&platform};
  if (!platform.createMainWindow("measure", "measure", restartOnEnd, &state)) return 1;
  platform.showMainWindow();

  // The first open also opens the audio device: timed on a short piece.
  {
    uint32_t device = 0;
    const auto start = Clock::now();
    if (platform.openWave("loop.wav", device)) return 1;
    std::printf("first open, of a 0.25 s piece (the audio device opens too): %.1f ms\n", msSince(start));
    platform.closeWave(device);
  }
  std::vector<double> opens;
  for (int i = 0; i < 11; ++i) {
    uint32_t device = 0;
    const auto start = Clock::now();
    const uint32_t error = platform.openWave("minute.wav", device);
    const double took = msSince(start);
    if (error) return std::printf("open failed: %u\n", error), 1;
    if (i == 0)
      std::printf("open 1-minute piece, first: %.1f ms\n", took);
    else
      opens.push_back(took);
    platform.closeWave(device);
  }
  report("open 1-minute piece, later", opens);

  if (platform.openWave("loop.wav", state.device)) return 1;
  platform.playWave(state.device, WavePlay::Notify);
  pumpFor(platform, 3000, true);
  const int clickWaitRestarts = state.restarts;
  pumpFor(platform, 3000, false);
  platform.closeWave(state.device);
  std::printf("restarts: %d while sleeping 10 ms between pumps, %d while busy-waiting\n", clickWaitRestarts,
              state.restarts - clickWaitRestarts);

  std::ifstream in(output, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> written(bytes.size() / 2);
  for (size_t i = 0; i < written.size(); ++i)
    written[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  const std::vector<double> all = gaps(written, piece);
  const size_t firstHalf = size_t(std::max(0, clickWaitRestarts - 1));
  report("restart gap, click wait (10 ms sleeps)",
         std::vector<double>(all.begin(), all.begin() + std::ptrdiff_t(std::min(firstHalf, all.size()))));
  report("restart gap, busy wait",
         std::vector<double>(all.begin() + std::ptrdiff_t(std::min(firstHalf + 1, all.size())), all.end()));
  return 0;
}

}  // namespace
}  // namespace rk

int main() { return rk::run(); }
