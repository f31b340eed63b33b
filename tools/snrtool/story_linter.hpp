// Checks a whole story folder: every scenario file in it, the folder's first
// scenario, and scenarios that no jump reaches from the first one.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/snrtool/linter.hpp"

namespace rk::snr {

struct StoryFinding {
  std::filesystem::path file;  // the scenario, or the folder for what concerns it
  Finding finding;
};

// The scenario files (*.snr, any case) in a folder, sorted by name.
std::vector<std::filesystem::path> scenarioFilesIn(const std::filesystem::path& folder);

// Throws std::runtime_error when a scenario cannot be read.
std::vector<StoryFinding> lintStoryFolder(const std::filesystem::path& folder);

}  // namespace rk::snr
