// libFuzzer target: arbitrary bytes as the first scenario file, run by the
// game's own entry function on the headless backend.
//
// The run happens in a private folder that also holds a palette and a few
// small pictures, so the display commands get past their loaders. A small
// virtual time limit ends every wait and the step limit ends loops that
// never wait, so no input can hang the fuzzer.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Made once: the scenario file is rewritten for each input.
fs::path storyFolder() {
  std::string pattern = (fs::temp_directory_path() / "rinkaden-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const fs::path folder = pattern;
  writeFile(folder / "palette.pal", picture(16, 16));
  writeFile(folder / "a.bmp", picture(64, 48));
  writeFile(folder / "win.bmp", picture(200, 60));
  writeFile(folder / "hcg" / "Event1.bmp", picture(32, 32));
  writeFile(folder / "back" / "Staff.bmp", picture(40, 500));
  fs::create_directories(folder / "store");
  setenv("XDG_DATA_HOME", (folder / "store").c_str(), 1);
  fs::current_path(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path folder = storyFolder();
  writeFile(folder / "seen0.snr", std::vector<uint8_t>(data, data + size));

  rk::HeadlessOptions options;
  options.timeLimit = kTimeLimitMs;
  rk::HeadlessPlatform platform(std::move(options));
  rk::WinMain(platform, nullptr, kStepLimit);
  return 0;
}
