// Shared by the picture loaders' fuzz targets: each input is held in memory
// under a file name, and every run draws on one engine context on the
// headless backend with its display set up, as the game has it when a
// scenario draws. The display is made once: what one input leaves in the
// back buffer is only pixels and colours, which any picture may hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/context.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/display.hpp"

namespace rk::fuzz {

inline void holdInput(const char* name, const uint8_t* data, size_t size) {
  setMemoryFile(name, std::vector<uint8_t>(data, data + size));
}

// A BMP file is refused unless its size field is its length, which almost
// every mutation breaks. The reserved bytes (6 to 9) are never examined, so
// one bit of them asks for the field to be made right, and inputs that grow
// or shrink still reach the drawing.
inline void holdBmpInput(const char* name, const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 7 && (bytes[6] & 1))
    for (int i = 0; i < 4; ++i) bytes[2 + size_t(i)] = uint8_t(uint32_t(size) >> (8 * i));
  setMemoryFile(name, std::move(bytes));
}

class LoaderRun {
 public:
  // The one display, its message record emptied for the next input.
  static EngineContext& context() {
    static LoaderRun run;
    run.platform_.forgetMessageBoxes();
    return run.context_;
  }

 private:
  LoaderRun() {
    context_.window = &platform_;
    std::strcpy(context_.title, "Rinkaden");
    setUpDisplay(context_);
  }

  HeadlessPlatform platform_;
  EngineContext context_;
};

}  // namespace rk::fuzz
