// libFuzzer target: arbitrary bytes as the first scenario file, run by the
// game's own entry function on the headless backend.
//
// The scenario is held in memory; the run happens in a private folder that
// holds a palette and a few small pictures, so the display commands get past
// their loaders. A small
// virtual time limit ends every wait and the step limit ends loops that
// never wait, so no input can hang the fuzzer.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/entry.hpp"
#include "tools/common/bmp_writer.hpp"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kTimeLimitMs = 3000;
constexpr uint64_t kStepLimit = 100000;

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> picture(int width, int height) {
  rk::tools::BmpPicture bmp;
  bmp.width = width;
  bmp.height = height;
  for (int i = 0; i < 256; ++i) bmp.colors.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  for (int i = 0; i < width * height; ++i) bmp.indices.push_back(uint8_t(i * 13));
  return rk::tools::writeBmp(bmp);
}

// Made once, removed at exit: the scenario file is rewritten for each input.
class StoryFolder {
 public:
  StoryFolder() {
    std::string pattern = (fs::temp_directory_path() / "rinkaden-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    writeFile(path_ / "palette.pal", picture(16, 16));
    writeFile(path_ / "a.bmp", picture(64, 48));
    writeFile(path_ / "win.bmp", picture(200, 60));
    writeFile(path_ / "hcg" / "Event1.bmp", picture(32, 32));
    writeFile(path_ / "back" / "Staff.bmp", picture(40, 500));
    fs::create_directories(path_ / "store");
    setenv("XDG_DATA_HOME", (path_ / "store").c_str(), 1);
  }
  ~StoryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The engine reads its files from the working directory; libFuzzer's own
// relative paths (corpus, artifacts) need the caller's, so switch for the run only.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~ScopedWorkingDirectory() {
    std::error_code ec;
    fs::current_path(previous_, ec);
  }

 private:
  fs::path previous_;
};

rk::HeadlessOptions runOptions() {
  rk::HeadlessOptions options;
  options.timeLimit = kTimeLimitMs;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const StoryFolder folder;
  rk::setMemoryFile("seen0.snr", std::vector<uint8_t>(data, data + size));

  // One platform for every input; only its frame's memory outlives a run.
  static rk::HeadlessPlatform platform(runOptions());
  ScopedWorkingDirectory cwd(folder.path());
  rk::WinMain(platform, nullptr, kStepLimit);
  // Restarted at the end, not the start: what the run allocated is freed within
  // it. libFuzzer runs an input a second time, looking for a leak, whenever its
  // allocations and frees do not match.
  platform.restart(runOptions());
  return 0;
}
