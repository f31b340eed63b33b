#include <algorithm>
#include <cstring>
#include <string>

#include "engine/command_handlers.hpp"
#include "engine/command_table.hpp"
#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "platform/pump.hpp"
#include "resources/messages.hpp"
#include "save/apply_load.hpp"

namespace rk {
namespace {

constexpr int kMaxButtons = kChoiceButtons;  // button identifiers 100 to 199
constexpr int kFirstButtonId = 100;
constexpr int kButtonHeight = 26;
constexpr int kPixelsPerTextByte = 10;
constexpr int kMinWidestText = 8;
// The outer frame of a captioned dialog window without a menu: a 3-pixel
// dialog frame on every side and a 19-pixel caption.
constexpr int kDialogFrame = 3;
constexpr int kDialogCaption = 19;

struct ChoiceDialogParams {
  EngineContext* context = nullptr;
  ScenarioState* state = nullptr;
  // Offsets into the script buffer, which cannot change while the command waits.
  size_t optionTexts[kMaxOptions] = {};
  size_t optionTargets[kMaxOptions] = {};
  int buttonIds[kMaxButtons] = {};
  int widestText = kMinWidestText;
  int optionCount = 0;
  int answer = 0;
  int dialogWidth = 0;
  int dialogHeight = 0;
};

std::string stringAt(const ScenarioState& state, size_t offset) {
  const char* start = reinterpret_cast<const char*>(state.scriptBuffer.data() + offset);
  return std::string(start, strnlen(start, state.scriptSize - offset));
}

// Moves the cursor past the NUL-terminated string under it; false when the
// script ends first.
bool skipString(ScenarioState& state) {
  while (!state.atEnd() && state.byteAt(state.cursor) != 0) ++state.cursor;
  if (state.atEnd()) return false;
  ++state.cursor;
  return true;
}

// Buttons shown: the first 100 options at most, since only 100 identifiers exist.
int buttonCount(const ChoiceDialogParams& params) {
  return std::min(params.optionCount, kMaxButtons);
}

intptr_t choiceDialogProc(void* user, const Message& message) {
  ChoiceDialogParams& params = *static_cast<ChoiceDialogParams*>(user);
  EngineContext& context = *params.context;
  switch (message.type) {
    case MessageType::DialogInit:
      for (int i = 0; i < buttonCount(params); ++i) {
        DialogButton button;
        button.text = stringAt(*params.state, params.optionTexts[i]);
        button.id = uint32_t(params.buttonIds[i]);
        button.x = 0;
        button.y = kButtonHeight * i;
        button.width = params.dialogWidth - 5;
        button.height = kButtonHeight;
        if (!context.window->addDialogButton(button))
          showMessage(context, kMsgDialogBadButton, kMbIconStop);
      }
      break;
    case MessageType::DialogCommand:
      // The backlog covers the choice: a press that reaches the dialog anyway
      // is not an answer (the story would go on under the backlog).
      if (context.backlogOpen) break;
      for (int i = 0; i < buttonCount(params); ++i) {
        if (int(message.param & 0xFFFF) == kFirstButtonId + i) {
          params.answer = kFirstButtonId + i;
          context.window->destroyButtonDialog();
          break;
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

int Choice(EngineContext& context, ScenarioState& state) {
  ChoiceDialogParams params;
  params.context = &context;
  params.state = &state;
  for (int i = 0; i < kMaxButtons; ++i) params.buttonIds[i] = kFirstButtonId + i;

  state.cursor += 1;
  int count = 0;
  while (count < kMaxOptions && !state.atEnd() && state.byteAt(state.cursor) != kEndOfOptions) {
    params.optionTexts[count] = state.cursor;
    const bool textEnds = skipString(state);
    params.optionTargets[count] = state.cursor;
    if (!textEnds || !skipString(state)) {
      // The option list runs past the end of the file: the scenario ends here.
      state.cursor = state.scriptSize;
      return 1;
    }
    ++count;
  }
  params.optionCount = count;
  if (!state.atEnd()) state.cursor += 1;  // the 0x0E byte

  for (int i = 0; i < count; ++i) {
    const int length = int(stringAt(state, params.optionTexts[i]).size());
    params.widestText = std::max(params.widestText, length);
  }
  params.dialogWidth = params.widestText * kPixelsPerTextByte + 2 * kDialogFrame;
  params.dialogHeight = buttonCount(params) * kButtonHeight + 2 * kDialogFrame + kDialogCaption;

  Platform& platform = *context.window;
  if (!platform.createButtonDialog(kCaptionChoice, params.dialogWidth, params.dialogHeight,
                                   choiceDialogProc, &params))
    showMessage(context, kMsgDialogNotMade, kMbIconStop);

  // Polls without sleeping until a button is pressed, a load is pending or
  // the game quits. The player may look back through the backlog meanwhile.
  context.backlogAllowed = 1;
  while (params.answer == 0) {
    if (context.loadRequested) {
      // Closed without an answer before the saved file starts.
      context.backlogAllowed = 0;
      platform.destroyButtonDialog();
      return applyLoad(context, state);
    }
    if (!pumpMessages(platform)) {
      context.backlogAllowed = 0;
      platform.destroyButtonDialog();
      return 0;
    }
  }
  context.backlogAllowed = 0;
  // A reading key or wheel turn at the choice was not meant for the next page's typing.
  context.clickRequested = 0;
  const std::string target = stringAt(state, params.optionTargets[params.answer - kFirstButtonId]);
  return jumpTo(context, state, target);
}

}  // namespace rk
