// Shared by the picture loaders' fuzz targets: each input becomes a file in
// a private folder (the working directory), and each run gets a fresh engine
// context on the headless backend with its display set up, as the game has
// it when a scenario draws.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/context.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/display.hpp"

namespace rk::fuzz {

// Makes the private folder once and works inside it from then on.
inline void enterPrivateFolder() {
  static const bool entered = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "rinkaden-fuzz-pictures-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    fs::current_path(pattern);
    return true;
  }();
  (void)entered;
}

inline void writeInput(const char* name, const uint8_t* data, size_t size) {
  enterPrivateFolder();
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// A BMP file is refused unless its size field is its length, which almost
// every mutation breaks. The reserved bytes (6 to 9) are never examined, so
// one bit of them asks for the field to be made right, and inputs that grow
// or shrink still reach the drawing.
inline void writeBmpInput(const char* name, const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 7 && (bytes[6] & 1))
    for (int i = 0; i < 4; ++i) bytes[2 + size_t(i)] = uint8_t(uint32_t(size) >> (8 * i));
  writeInput(name, bytes.data(), bytes.size());
}

struct LoaderRun {
  HeadlessPlatform platform;
  EngineContext context;

  LoaderRun() {
    context.window = &platform;
    std::strcpy(context.title, "Rinkaden");
    setUpDisplay(context);
  }
};

}  // namespace rk::fuzz
