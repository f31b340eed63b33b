// Writing what snrtool makes: a file is either the whole new one or the old
// one, never half written, and a failed build leaves no stale output behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace rk::snr {

// Writes bytes to a temporary file beside path and renames it over path.
// Throws std::runtime_error naming the file and the cause; path is then
// unchanged. A symbolic link is written through. Refuses to replace what is
// not a regular file (a folder, a device).
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Removes an earlier output that a failed run must not leave in place; only
// a regular file is removed, and nothing happens when there is none.
void removeOutput(const std::filesystem::path& path);

}  // namespace rk::snr
