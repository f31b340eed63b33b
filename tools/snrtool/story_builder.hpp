// Builds a story folder from its scripts: each "*.txt" (but the file list)
// is assembled into the ".snr" beside it, the folder is linted, and its file
// list is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rk::snr {

// The findings, one a line, each at its script and line where a script
// made the scenario; none when the story is sound. A script with a mistake,
// or one that the assembler's checks refuse, leaves no scenario file. Throws
// std::runtime_error when a file cannot be read or written.
// Text is broken into lines at the window's width; where it cannot be
// broken well, a warning is added to warnings (when given).
std::vector<std::string> buildStory(const std::filesystem::path& folder,
                                    std::vector<std::string>* warnings = nullptr);

}  // namespace rk::snr
