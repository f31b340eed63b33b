// The game's sound reaches the audio device: the real program under X with
// SDL's "disk" audio driver, which writes what it is given to a file. Pieces
// played once (PCM and both ADPCM encodings) must appear there sample for
// sample as SDL decodes them, and no audio thread may run before the first
// piece is opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/game_process.hpp"
#include "tests/sdl/story_folder.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<int16_t> readSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  return samples;
}

// The 16-bit stereo samples SDL's own loader decodes from a file in memory.
std::vector<int16_t> decodedBySdl(const std::vector<uint8_t>& file) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &format, &buffer, &length)) return {};
  std::vector<int16_t> samples(length / 2);
  std::copy_n(reinterpret_cast<const int16_t*>(buffer), samples.size(), samples.data());
  SDL_FreeWAV(buffer);
  return samples;
}

bool contains(const std::vector<int16_t>& haystack, const std::vector<int16_t>& needle) {
  return !needle.empty() && std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

int threadsOf(pid_t pid) {
  std::error_code error;
  int count = 0;
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error); !error && it != fs::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

// Runs the game on the story in folder with the disk audio driver writing to
// output; after playFor, Enter answers the end-of-scenario notice (the key goes
// where the pointer is, and a fresh display has it at 512, 384 already).
void playStory(const test::TempDir& folder, const test::Scenario& scenario, const fs::path& output,
               std::chrono::milliseconds playFor, const std::function<void(pid_t)>& during = {}) {
  test::writeStoryFolder(folder.path(), test::TextWindow{}, scenario.bytes());
  test::GameProcess game(RINKADEN_GAME_PROGRAM, folder.path(),
                         {"XDG_RUNTIME_DIR=" + output.parent_path().string(), "SDL_AUDIODRIVER=disk",
                          "SDL_DISKAUDIOFILE=" + output.string()});
  ASSERT_TRUE(game.started());
  if (during) during(game.pid());
  std::this_thread::sleep_for(playFor);
  ASSERT_EQ(std::system("xdotool mousemove --sync 500 380 && xdotool key Return"), 0);
  EXPECT_EQ(game.waitForExit(10s), 0);
}

TEST(AudioOutput, PiecesPlayedOnceReachTheDeviceSampleForSample) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime;
  // Device format (44.1 kHz, 16-bit stereo): the PCM piece needs no conversion.
  const std::vector<int16_t> tone = tools::makeTone(44100 / 4, 2, 44100, 523.25, 9000);
  const std::vector<uint8_t> pcm = tools::writeWavPcm(tone, 2, 44100, 16);
  const std::vector<uint8_t> ima = tools::writeWavImaAdpcm(tools::makeTone(44100 / 4, 2, 44100, 330, 7000), 2, 44100);
  const std::vector<uint8_t> ms = tools::writeWavMsAdpcm(tools::makeTone(44100 / 4, 2, 44100, 784, 5000), 2, 44100);
  story.write("pcm.wav", pcm);
  story.write("ima.wav", ima);
  story.write("ms.wav", ms);
  test::Scenario scenario;
  scenario.wait(1500).musicOnce("pcm.wav").musicOnce("ima.wav").musicOnce("ms.wav").end();
  const fs::path output = runtime.path() / "audio.raw";
  playStory(story, scenario, output, 2500ms, [&](pid_t pid) {
    // In the opening wait, before any music: the main thread alone.
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(threadsOf(pid), 1);
    EXPECT_FALSE(fs::exists(output));
  });

  const std::vector<int16_t> written = readSamples(output);
  EXPECT_TRUE(contains(written, tone));
  const std::vector<int16_t> imaDecoded = decodedBySdl(ima), msDecoded = decodedBySdl(ms);
  ASSERT_FALSE(imaDecoded.empty());
  ASSERT_FALSE(msDecoded.empty());
  EXPECT_TRUE(contains(written, imaDecoded));
  EXPECT_TRUE(contains(written, msDecoded));
}

// A looping piece restarts at each end: its end reaches the engine as a
// notification through the window's queue, and the engine starts it again.
TEST(AudioOutput, LoopingPieceRestartsUntilStopped) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under with_xvfb.sh)";
  test::TempDir story, runtime;
  const std::vector<int16_t> tone = tools::makeTone(44100 / 5, 2, 44100, 440, 8000);
  story.write("loop.wav", tools::writeWavPcm(tone, 2, 44100, 16));
  test::Scenario scenario;
  scenario.musicLoop("loop.wav").wait(1100).musicStop().wait(300).end();
  const fs::path output = runtime.path() / "audio.raw";
  playStory(story, scenario, output, 2500ms);

  // 200 ms pieces in 1.1 s: five whole plays, and none after the stop.
  const std::vector<int16_t> written = readSamples(output);
  int plays = 0;
  for (auto at = written.begin(); (at = std::search(at, written.end(), tone.begin(), tone.end())) != written.end();
       at += std::ptrdiff_t(tone.size()))
    ++plays;
  EXPECT_GE(plays, 4);
  EXPECT_LE(plays, 6);
}

}  // namespace
}  // namespace rk
