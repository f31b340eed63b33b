// Line breaks by the Japanese rules at assembly: text is broken at the width
// of the text window that the script (or else the story's first scenario)
// sets with @WinSet, so a line never runs into the engine's own wrap at the
// window's edge. A script with the line "#!keep-lines" keeps its lines as
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/linter.hpp"

namespace rk::snr {

constexpr std::string_view kKeepLinesDirective = "#!keep-lines";

// The columns of the first @WinSet of the folder's first scenario (its
// script, else its scenario file), if there is one.
std::optional<int> storyWindowColumns(const std::filesystem::path& folder);

// Line feeds put into the text of an assembled script where its lines are
// wider than the window; the script line of every byte is kept. Before the
// script's own @WinSet the window has `columns` (none: nothing is broken).
// `awkward` gets, by offsets of the script as assembled, each place where a
// line could not be broken by the rules.
AssembledScript breakTextLines(const AssembledScript& assembled, std::optional<int> columns,
                               std::vector<Finding>& awkward);

// Assembles a script of the story in folder (throws ScriptError as
// assembleWithLines does) and breaks its lines unless it says
// "#!keep-lines"; each awkward place is added to warnings as
// "SCRIPT:LINE: warning: ...".
AssembledScript assembleStoryScript(std::string_view script, const std::string& sourceName,
                                    const std::filesystem::path& folder, std::vector<std::string>& warnings);

}  // namespace rk::snr
