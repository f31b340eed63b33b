// Pictures of the window's frame as PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace rk {

// Writes width x height pixels (0x00RRGGBB, top row first) as an 8-bit RGB PNG.
// Returns false when the file cannot be written.
bool writePngFrame(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace rk
