#include "engine/interpreter.hpp"

#include "engine/command_table.hpp"
#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "graphics/dib.hpp"
#include "graphics/layer.hpp"
#include "platform/pump.hpp"
#include "resources/messages.hpp"
#include "text/char_output.hpp"
#include "text/click_wait.hpp"
#include "text/font.hpp"

namespace rk {
namespace {

constexpr int kHalfWidth = 8;
constexpr int kFullWidth = 16;
constexpr int kLineHeight = 16;

// Draws the character under the cursor and moves the pen and the cursor past
// it. Returns 0 when the quit message arrived during the character's delay.
int outputCharacter(EngineContext& context, ScenarioState& state, const TextFont& font) {
  const uint8_t byte = state.byteAt(state.cursor);
  if (byte == kLineBreak) {
    state.textCursorX = state.textOriginX;
    ScenarioState::movePen(state.textCursorY, kLineHeight);
    context.pageText.breakLine();
    state.cursor += 1;
    return 1;
  }
  const bool fullWidth = isLeadByte(byte);
  if (fullWidth && !state.has(2)) {
    // A lead byte with no trail byte: the script ends here.
    state.cursor = state.scriptSize;
    return 1;
  }
  const int count = fullWidth ? 2 : 1;
  if (!drawChar(font, context, state.textCursorX, state.textCursorY,
                &state.scriptBuffer[state.cursor], count, uint32_t(context.textSpeed)))
    return 0;
  context.pageText.addCharacter(&state.scriptBuffer[state.cursor], count);
  ScenarioState::movePen(state.textCursorX, fullWidth ? kFullWidth : kHalfWidth);
  context.pageText.noteCharacterEnd(state.textCursorX, state.textCursorY);
  state.cursor += size_t(count);
  return 1;
}

// Wraps the pen at the right edge and waits for a click when the page is full.
int flowLineAndPage(EngineContext& context, ScenarioState& state) {
  if (state.textAreaRight() <= state.textCursorX) {
    state.textCursorX = state.textOriginX;
    ScenarioState::movePen(state.textCursorY, kLineHeight);
    context.pageText.breakLine();
    // A line break right after a full line is swallowed.
    if (!state.atEnd() && state.byteAt(state.cursor) == kLineBreak) state.cursor += 1;
  }
  if (state.textAreaBottom() <= state.textCursorY) {
    state.textCursorX = state.textOriginX;
    state.textCursorY = state.textOriginY;
    if (!clickWait(context, *state.textLayer, state)) return 0;
    context.pageText.clearPage();
    if (state.textLayer->isShown)
      state.textLayer->Cls(context, state.textOriginX, state.textOriginY, state.textAreaWidth(),
                           state.textAreaHeight());
  }
  return 1;
}

}  // namespace

int dispatchCommand(EngineContext& context, ScenarioState& state) {
  if (state.atEnd()) return 1;  // "@" was the last byte
  const uint8_t number = state.byteAt(state.cursor);
  if (number >= kCommandCount) return 1;  // not a command: the byte is text
  const CommandInfo& command = kCommandTable[number];
  const int blockLength = command.blockLength();
  if (blockLength != kVariableBlock && !state.has(1 + size_t(blockLength))) {
    // The block runs past the end of the file: the scenario ends here.
    state.cursor = state.scriptSize;
    return 1;
  }
  return command.handler(context, state);
}

int runScenario(EngineContext& context, ScenarioState& state) {
  const TextFont font;
  state.cursor = 0;
  uint64_t steps = 0;
  while (!state.atEnd()) {
    const uint8_t byte = state.byteAt(state.cursor);
    if (byte == kEndOfScenario) return 1;
    if (context.quitRequested) return 0;
    if (context.stepLimit && ++steps > context.stepLimit) return 0;
    // A story that never waits still answers the window: close, menu, Exit.
    if (context.window->pumpDueWhileBusy() && !pumpMessages(*context.window)) return 0;

    if (byte == kCommandIntroducer) {
      state.cursor += 1;
      if (!dispatchCommand(context, state)) return 0;
      continue;
    }
    if (!state.textWindowSet) {
      showMessage(context, kMsgTextWindowNotSet, kMbIconStop, kCaptionTextWindowNotSet);
      return 0;
    }
    if (!state.textLayer->isShown) state.textLayer->Show(context);
    if (!outputCharacter(context, state, font)) return 0;
    if (!flowLineAndPage(context, state)) return 0;
  }
  return 1;
}

int runEngine(EngineContext& context, int* scenarioResult) {
  Layer textLayer(context);
  ScenarioState state;
  state.textLayer = &textLayer;
  state.musicPlayer = context.musicPlayer;

  PresentScreen(context);
  initScenarioState(state, context);
  FillBox(DrawTarget::of(context.backDc), 0, 0, BackBuffer::width, BackBuffer::height, 0);
  PresentScreen(context);

  std::vector<uint8_t> block;
  const ScriptRead read = readScriptFile("seen0.snr", block);
  if (read == ScriptRead::OpenFailed) {
    showMessage(context, kMsgSeen0NotOpen, kMbIconStop);
    return 0;
  }
  if (read == ScriptRead::ReadFailed) showMessage(context, kMsgSeen0NotRead, kMbIconStop);
  state.scriptBuffer = std::move(block);
  state.scriptSize = state.scriptBuffer.size();

  LoadDIB(context, DrawTarget::of(context.backDc), "palette.pal", 0, 0);
  scanLabels(context, state);

  const int result = runScenario(context, state);
  if (scenarioResult) *scenarioResult = result;
  if (result) showMessage(context, kMsgScenarioEnd, kMbIconInformation);
  return 1;
}

}  // namespace rk
