// Finds pictures and sounds that do not show or play as the author meant:
// files in a format their command cannot take, wave files the player cannot
// play, backgrounds that take over the colours of the text window, text that
// comes out too dark to read on its window, and lines wider than the window.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/snrtool/linter.hpp"

namespace rk::snr {

// The files are looked up in folder as the engine looks them up; missing
// ones are left to the linter. The colours are judged against the folder's
// palette.pal and the text window that the scenario, or else the folder's
// first scenario, sets up. Sorted by offset.
std::vector<Finding> lintMedia(std::string_view scenario, const std::filesystem::path& folder);

}  // namespace rk::snr
