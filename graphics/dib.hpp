// The BMP picture loaders: picture size, drawing with the picture's own
// colours, and drawing that makes the picture's colours the screen's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/dib_format.hpp"
#include "graphics/display.hpp"
#include "graphics/image.hpp"

namespace rk {

// A BMP file from byte 14 on, held in memory: the packed DIB.
struct DibBlock {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  std::span<const uint8_t> view() const { return {bytes.get(), size}; }
};

// The reading procedure the loaders share. Refuses a file shorter than 54
// bytes, one whose size field is not its length, or one it cannot hold, with
// badMessage; a file it cannot open with openMessage. Each message is the text
// followed directly by the file name (stop icon). Returns 1 with block filled,
// or 0 after the message.
int readDibFile(Display& context, const char* name, const char* openMessage,
                const char* badMessage, DibBlock& block);

// The picture's width and height from its header. 1 on success; 0 after a
// message, with both outputs untouched.
int getinformation(Display& context, const char* name, int* width, int* height);

// Draws the picture at (0, 0) of target with its own colours; the screen's
// colour table and palette stay as they are. 1 on success, 0 after a message.
int chr_load(Display& context, DrawTarget target, const char* name);

// Makes the picture's colours the screen's (installDibColors) and draws it at
// (x, y) of target. Nothing is presented. 1 on success, 0 after a message.
int LoadDIB(Display& context, DrawTarget target, const char* name, int x, int y);

// Entries 0 .. N - 1 of the back buffer's colour table become the picture's
// colours (the rest keep theirs) and the logical palette is rebuilt from them.
void installDibColors(Display& context, std::span<const uint8_t> packedDib);

}  // namespace rk
