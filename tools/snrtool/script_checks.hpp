// Checking a readable script as the scenario it makes, with each finding at
// the script line that wrote the bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/snrtool/linter.hpp"
#include "tools/snrtool/source_map.hpp"

namespace rk::snr {

// Is this a readable script ("*.txt", any case)?
bool isScriptFile(const std::filesystem::path& file);

// The scenario file that a script makes: its name with ".snr".
std::filesystem::path scenarioFileFor(const std::filesystem::path& script);

// "SCRIPT:LINE: message".
std::string atScriptLine(const std::string& script, const SourceMap& lines, const Finding& finding);

// A script's mistake, or lint's findings for the scenario it makes as if it
// lay beside the script. Throws std::runtime_error when the script cannot
// be read.
std::vector<std::string> lintScript(const std::filesystem::path& script);

}  // namespace rk::snr
