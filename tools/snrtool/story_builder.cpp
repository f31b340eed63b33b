/*
 * Builds a story folder in one pass. Each script is assembled and checked on its own, and only a
 * script that passes both steps is written to its scenario file. Its source map is kept under the
 * normalized scenario path. The folder lint then runs over whatever scenario files are present,
 * and each finding is put at a script line when that map holds the file, or else at the file and
 * byte offset. The file list is written last, after every scenario has been written or removed.
 */
#include "tools/snrtool/story_builder.hpp"

#include <algorithm>
#include <map>
#include <strings.h>

#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/output_file.hpp"
#include "tools/snrtool/script_checks.hpp"
#include "tools/snrtool/story_files.hpp"
#include "tools/snrtool/story_linter.hpp"
#include "tools/snrtool/text_breaker.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

// Collects the scripts other than the file list, whose name is compared ignoring case. They are
// sorted so that scripts are built and reported in the same order on every run.
std::vector<fs::path> scriptsIn(const fs::path& folder) {
  std::vector<fs::path> scripts;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && isScriptFile(path) &&
        strcasecmp(path.filename().c_str(), kFileListName) != 0)
      scripts.push_back(path);
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

struct BuiltScript {
  std::string script;  // its name in messages
  SourceMap lines;
};

}  // namespace

std::vector<std::string> buildStory(const fs::path& folder, std::vector<std::string>* warnings) {
  std::vector<std::string> findings, awkward;
  // Keyed by the normalized path, because lintStoryFolder normalizes the files it reports; that
  // lets its findings be looked up here.
  std::map<fs::path, BuiltScript> built;  // scenario file -> the script that made it
  for (const fs::path& script : scriptsIn(folder)) {
    const fs::path scenario = scenarioFileFor(script).lexically_normal();
    const std::string name = script.lexically_normal().string();  // as messages show it
    AssembledScript assembled;
    try {
      assembled = assembleStoryScript(readScenarioFile(script), name, folder, awkward);
    } catch (const ScriptError& e) {
      findings.push_back(e.what());
      // Without this, a scenario left from an earlier build would be linted and listed as if this
      // script had made it.
      removeOutput(scenario);
      continue;
    }
    const std::vector<Finding> refused = lintScenarioAlone(assembled.bytes, isFirstScenario(scenario));
    for (const Finding& finding : refused)
      findings.push_back(atScriptLine(name, assembled.lines, finding));
    if (!refused.empty()) {
      removeOutput(scenario);
      continue;
    }
    replaceFile(scenario, assembled.bytes);
    built[scenario] = {name, std::move(assembled.lines)};
  }

  // What depends on the other files of the folder; the scripts' own
  // mistakes are reported above.
  for (const StoryFinding& found : lintStoryFolder(folder)) {
    // Only scenarios written in this run are in the map, so any other scenario file in the folder
    // has no script lines to report against.
    const auto script = built.find(found.file);
    if (script == built.end())
      findings.push_back(found.file.string() + ": " +
                         (found.aboutWholeFile ? "" : "offset " + std::to_string(found.finding.offset) + ": ") +
                         found.finding.message);
    else if (found.aboutWholeFile)
      findings.push_back(script->second.script + ": " + found.finding.message);
    else
      findings.push_back(atScriptLine(script->second.script, script->second.lines, found.finding));
  }

  replaceFile(folder / kFileListName, fileListText(storyFileList(folder)));
  if (warnings) *warnings = std::move(awkward);
  return findings;
}

}  // namespace rk::snr
