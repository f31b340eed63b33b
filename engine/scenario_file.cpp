#include "engine/scenario_file.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/command_table.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

// "L" followed by a decimal number, read as strtol reads it (no digits: 0).
long labelNumberOf(const std::string& target) {
  return std::strtol(target.c_str() + 1, nullptr, 10);
}

int loadScenarioFile(EngineContext& context, ScenarioState& state, const std::string& name) {
  // scenarioName holds 19 bytes: a longer name could not be saved or reloaded,
  // so it is refused before the running script is given up.
  char unused[kNameFieldSize];
  if (!storeNameField(unused, name)) {
    showMessage(context, kMsgSnrNotOpen + name, kMbIconStop);
    return 0;
  }

  state.scriptBuffer.clear();
  state.scriptBuffer.shrink_to_fit();
  state.scriptSize = 0;
  state.cursor = 0;

  std::vector<uint8_t> block;
  switch (readScriptFile(name, block)) {
    case ScriptRead::OpenFailed:
      showMessage(context, kMsgSnrNotOpen + name, kMbIconStop);
      return 0;
    case ScriptRead::ReadFailed:
      showMessage(context, kMsgSnrNotRead + name, kMbIconStop);
      break;
    case ScriptRead::Ok:
      break;
  }
  state.scriptBuffer = std::move(block);
  state.scriptSize = state.scriptBuffer.size();
  state.cursor = 0;
  storeNameField(context.scenarioName, name);
  std::fill(std::begin(state.labelDefined), std::end(state.labelDefined), 0);
  scanLabels(context, state);
  return 1;
}

}  // namespace

ScriptRead readScriptFile(const std::string& name, std::vector<uint8_t>& block) {
  InputFile file;
  if (!file.open(name, kScenarioFileLimit)) return ScriptRead::OpenFailed;
  const int64_t size = file.size();
  if (size < 0) return ScriptRead::ReadFailed;
  block.assign(size_t(size), 0);
  return file.read(block.data(), block.size()) ? ScriptRead::Ok : ScriptRead::ReadFailed;
}

void scanLabels(EngineContext& context, ScenarioState& state) {
  state.cursor = 0;
  while (!state.atEnd()) {
    const uint8_t byte = state.byteAt(state.cursor);
    if (byte == kEndOfScenario) break;
    if (byte == kCommandIntroducer) {
      ++state.cursor;
      // Only the label command is consumed; any other command number is
      // looked at next as an ordinary byte, its block walked like text.
      if (!state.atEnd() && state.byteAt(state.cursor) == kLabelCommand) defineLabel(context, state);
      continue;
    }
    state.cursor += isLeadByte(byte) ? 2 : 1;
  }
  state.cursor = 0;
}

void defineLabel(EngineContext& context, ScenarioState& state) {
  // A truncated definition ends the scan.
  if (!state.has(1 + size_t(kCommandTable[kLabelCommand].blockLength()))) {
    state.cursor = state.scriptSize;
    return;
  }
  const int32_t number = CommandFields::take(state).integer(0);
  if (number < 0 || number >= kLabelCount) return;  // no such label: ignored
  if (state.labelDefined[number]) {
    showMessage(context, kMsgLabelDefinedTwice, kMbIconStop);
  } else {
    state.labelPositions[number] = state.cursor;
    state.labelDefined[number] = 1;
  }
}

int jumpTo(EngineContext& context, ScenarioState& state, const std::string& target) {
  if (!target.empty() && target[0] == '.') return 1;
  if (!target.empty() && target[0] == 'L') {
    const long number = labelNumberOf(target);
    if (number >= 0 && number < kLabelCount && state.labelDefined[number]) {
      state.cursor = state.labelPositions[number];
      return 1;
    }
    showMessage(context, kMsgLabelUnknown + std::to_string(number), kMbIconStop);
    return 0;
  }
  return loadScenarioFile(context, state, target);
}

}  // namespace rk
