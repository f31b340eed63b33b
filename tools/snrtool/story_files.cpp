#include "tools/snrtool/story_files.hpp"

#include <set>

#include "platform/files.hpp"
#include "tools/snrtool/linter.hpp"
#include "tools/snrtool/story_linter.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPaletteFile = "palette.pal";

}  // namespace

std::vector<std::string> storyFileList(const fs::path& folder) {
  fs::path base = folder.lexically_normal();
  if (!base.has_filename()) base = base.parent_path();  // "story/" is "story"
  std::set<std::string> names;
  // A name as the engine finds it on disk, relative to the folder; nothing
  // when the folder does not hold it.
  const auto add = [&](const std::string& name) {
    if (!isNameInsideStory(name)) return;
    const fs::path found(resolveStoryPath((folder / name).string()));
    std::error_code error;
    if (!fs::is_regular_file(found, error)) return;
    const fs::path relative = found.lexically_normal().lexically_relative(base);
    if (!relative.empty() && *relative.begin() != "..") names.insert(relative.generic_string());
  };
  add(kPaletteFile);
  for (const fs::path& scenario : scenarioFilesIn(folder)) {
    add(scenario.filename().string());
    for (const std::string& name : filesNamedBy(readScenarioFile(scenario))) add(name);
  }
  return {names.begin(), names.end()};
}

std::string fileListText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

}  // namespace rk::snr
