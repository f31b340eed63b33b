/*
 * Joins the assembler to the scenario linter for readable scripts. lintScript assembles the script
 * in memory and lints the bytes as if the scenario lay beside the script. Each finding's byte
 * offset is then mapped back to a script line through the assembled SourceMap. An assembly error
 * ends the check with that error as the only message.
 */
#include "tools/snrtool/script_checks.hpp"

#include <strings.h>

#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/story_linter.hpp"
#include "tools/snrtool/text_breaker.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

bool isScriptFile(const fs::path& file) { return strcasecmp(file.extension().c_str(), ".txt") == 0; }

fs::path scenarioFileFor(const fs::path& script) { return fs::path(script).replace_extension(".snr"); }

std::string atScriptLine(const std::string& script, const SourceMap& lines, const Finding& finding) {
  const size_t line = lines.lineAt(finding.offset);
  return script + (line == 0 ? "" : ":" + std::to_string(line)) + ": " + finding.message;
}

std::vector<std::string> lintScript(const fs::path& script) {
  const std::string text = readScenarioFile(script);
  std::vector<std::string> messages;
  AssembledScript assembled;
  try {
    std::vector<std::string> warnings;  // asm and build show them
    assembled = assembleStoryScript(text, script.string(), script.parent_path(), warnings);
  } catch (const ScriptError& e) {
    messages.push_back(e.what());
    return messages;
  }
  const bool first = isFirstScenario(scenarioFileFor(script));
  for (const Finding& finding : lintScenario(assembled.bytes, script.parent_path(), first))
    messages.push_back(atScriptLine(script.string(), assembled.lines, finding));
  return messages;
}

}  // namespace rk::snr
