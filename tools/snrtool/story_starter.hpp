// A starter story for an author: palette, text window frame, a background,
// a staff picture, a tune and two scripts with a scene, a choice and an
// ending, ready for snrtool build and the player.
#pragma once

#include <filesystem>

namespace rk::snr {

// Throws std::runtime_error when folder exists and is not empty, or a file
// cannot be written.
void writeStarterStory(const std::filesystem::path& folder);

}  // namespace rk::snr
