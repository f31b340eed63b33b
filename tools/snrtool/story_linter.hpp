// Checks a whole story folder: every scenario file in it, the folder's first
// scenario, and scenarios that no jump reaches from the first one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/snrtool/linter.hpp"

namespace rk::snr {

struct StoryFinding {
  std::filesystem::path file;  // the scenario, or the folder for what concerns it
  Finding finding;
  bool aboutWholeFile = false;  // not about a place in the file (its offset is 0)
};

// Is this the scenario the engine starts with ("seen0.snr", any case)?
bool isFirstScenario(const std::filesystem::path& file);

// A scenario file or a script, read whole. Throws std::runtime_error, naming
// the file and the cause, when it is no regular file of at most 16 MB.
std::string readScenarioFile(const std::filesystem::path& path);

// The scenario files (*.snr, any case) in a folder, sorted by name.
std::vector<std::filesystem::path> scenarioFilesIn(const std::filesystem::path& folder);

// Throws std::runtime_error when a scenario cannot be read.
std::vector<StoryFinding> lintStoryFolder(const std::filesystem::path& folder);

}  // namespace rk::snr
