/*
 * Lints every scenario file in a folder, then walks the jumps breadth-first from the first
 * scenario and reports each scenario never reached. Each scenario is read once into a map keyed by
 * its normalized path. Jump targets are resolved as the engine resolves names and normalized the
 * same way, so they match those keys. Without a first scenario the walk is skipped: only the
 * per-file findings and one folder-wide finding are returned.
 */
#include "tools/snrtool/story_linter.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <strings.h>

#include "platform/files.hpp"
#include "platform/regular_file.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

std::string readScenarioFile(const fs::path& path) {
  std::string bytes, problem;
  if (!readRegularFile(path.string(), kScenarioFileLimit, bytes, problem))
    throw std::runtime_error(path.string() + ": " + problem);
  return bytes;
}

bool isFirstScenario(const fs::path& file) {
  // Case is ignored, so "SEEN0.SNR" counts as the first scenario.
  return strcasecmp(file.filename().c_str(), kFirstScenario) == 0;
}

std::vector<fs::path> scenarioFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && strcasecmp(entry.path().extension().c_str(), ".snr") == 0)
      files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting fixes the order of the files and so of their findings.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<StoryFinding> lintStoryFolder(const fs::path& folder) {
  std::vector<StoryFinding> findings;
  std::map<fs::path, std::string> scenarios;  // file -> its bytes
  for (const fs::path& path : scenarioFilesIn(folder)) {
    const fs::path file = path.lexically_normal();
    scenarios[file] = readScenarioFile(file);
    for (Finding& finding : lintScenario(scenarios[file], folder, isFirstScenario(file)))
      findings.push_back({file, std::move(finding)});
  }

  // Follow the jumps from the first scenario, the files found as the engine
  // finds them.
  const auto fileNamed = [&](const std::string& name) {
    return fs::path(resolveStoryPath((folder / name).string())).lexically_normal();
  };
  const fs::path first = fileNamed(kFirstScenario);
  if (!scenarios.contains(first)) {
    findings.push_back({folder, {0, std::string("no ") + kFirstScenario + ": the engine starts with it"}, true});
    return findings;
  }
  std::map<fs::path, bool> reached{{first, true}};
  std::deque<fs::path> next{first};
  // A scenario is marked reached before it is queued, so each is queued at most once and jumps
  // that loop back still let the walk end.
  while (!next.empty()) {
    const fs::path file = next.front();
    next.pop_front();
    for (const std::string& target : scenarioFileTargets(scenarios[file])) {
      if (!isNameInsideStory(target)) continue;  // reported by the scenario's own lint
      const fs::path targetFile = fileNamed(target);
      // Targets that resolve to no scenario of this folder are not followed.
      if (scenarios.contains(targetFile) && !reached[targetFile]) {
        reached[targetFile] = true;
        next.push_back(targetFile);
      }
    }
  }
  for (const auto& [file, bytes] : scenarios) {
    if (!reached[file])
      findings.push_back({file, {0, std::string("no jump reaches this scenario from ") + kFirstScenario}, true});
  }
  return findings;
}

}  // namespace rk::snr
