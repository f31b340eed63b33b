// The list of a story folder's files that playing it needs, for players that
// cannot look into the folder (the web player fetches each file it names).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rk::snr {

// The list's own name in the story folder.
constexpr const char* kFileListName = "files.txt";

// Every scenario file of the folder, "palette.pal" and every file that a
// scenario names and the folder holds, found as the engine finds them; each
// relative to the folder with "/" between folders, sorted, once. Throws
// std::runtime_error when a scenario cannot be read.
std::vector<std::string> storyFileList(const std::filesystem::path& folder);

// The list as the file holds it: one name a line.
std::string fileListText(const std::vector<std::string>& names);

}  // namespace rk::snr
