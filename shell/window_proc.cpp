/*
 * Routes each window message to the engine: painting, quitting, menu commands, mouse buttons,
 * palette, music notifications, keys and the wheel. A command first closes the backlog, then sets
 * a menu choice, opens help, queues a close, or saves or loads a slot. Both a close of the window
 * and the Exit command reach confirmQuit. A confirmed quit ends with a posted quit message, and
 * pumpMessages returns 0 once it takes that message.
 */
#include "shell/window_proc.hpp"

#include <string>

#include "engine/context.hpp"
#include "music/music_player.hpp"
#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "save/save_slots.hpp"
#include "shell/backlog.hpp"
#include "shell/display.hpp"
#include "shell/player_keys.hpp"
#include "shell/remembered_choices.hpp"
#include "shell/slot_menu_texts.hpp"

namespace rk {
namespace {

constexpr const char* kHelpFile = "rinka.hlp";

// Returns true when the backlog was open.
bool closeBacklog(EngineContext& context) {
  if (!backlogIsOpen(context)) return false;
  context.backlog->close(context);
  return true;
}

}  // namespace

void confirmQuit(EngineContext& context) {
  const std::string prompt = std::string(context.title) + kMsgQuitPromptSuffix;
  // Any answer but OK, Cancel included, leaves the game running.
  if (showMessage(context, prompt, kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  releaseDisplay(context);
  context.quitRequested = 1;
  context.window->closeHelp(kHelpFile);
  // Once the pump takes this message it returns 0, so the engine's waits end.
  context.window->postQuitMessage();
}

void onCommand(EngineContext& context, uint32_t id) {
  Platform& platform = *context.window;
  // A command may draw (a load) or ask something: the player sees the game again first.
  closeBacklog(context);
  switch (id) {
    case kCmdExit:
      // Through the queue, so the confirmation runs like a close request.
      platform.postMessage(Message{MessageType::Close, 0, MessageTarget::MainWindow});
      return;
    case kCmdHelp:
      platform.openHelp(kHelpFile);
      return;
    case kCmdMusicOn: chooseMusic(context, true); return;
    case kCmdMusicOff: chooseMusic(context, false); return;
    case kCmdTextFast: chooseTextSpeed(context, 0); return;
    case kCmdTextMedium: chooseTextSpeed(context, 5); return;
    case kCmdTextSlow: chooseTextSpeed(context, 20); return;
    default:
      break;
  }
  // The slots' identifiers are not consecutive: the menu's tables give the slot.
  static const char* const kSlotValues[7] = {"data1", "data2", "data3", "data4",
                                             "data5", "data6", "data7"};
  for (int slot = 0; slot < 7; ++slot) {
    // Each slot's save id is checked before its load id; an id in neither table falls through and
    // does nothing.
    if (id == kCmdSaveSlot[slot]) return saveSlot(context, kSlotValues[slot]);
    if (id == kCmdLoadSlot[slot]) return loadSlot(context, kSlotValues[slot]);
  }
  // The spacers and anything else do nothing.
}

intptr_t windowProc(void* user, const Message& message) {
  EngineContext& context = *static_cast<EngineContext*>(user);
  switch (message.type) {
    case MessageType::Create: return 0;
    case MessageType::Paint:
      paintWindow(context);
      if (backlogIsOpen(context)) context.backlog->redraw(context);
      return 0;
    case MessageType::Close: confirmQuit(context); return 0;
    // Only the low 16 bits of param carry the command id.
    case MessageType::Command: onCommand(context, message.param & 0xFFFF); return 0;
    case MessageType::MouseMove:
      // The wait cursor is set only during a click wait.
      if (context.clickWaitActive) context.window->setCursor(context.waitCursor);
      return 0;
    // A click on the backlog closes it and does nothing else.
    case MessageType::LeftButtonDown:
      // The flag is set only when no backlog was open, so the click that closes it never reaches
      // the game; the button-up clears it either way.
      if (!closeBacklog(context)) context.leftButtonDown = 1;
      return 0;
    case MessageType::RightButtonDown:
      if (!closeBacklog(context)) context.rightButtonDown = 1;
      return 0;
    case MessageType::LeftButtonUp: context.leftButtonDown = 0; return 0;
    case MessageType::RightButtonUp: context.rightButtonDown = 0; return 0;
    // Both palette messages return 1, unlike the others.
    case MessageType::QueryNewPalette: realizeScreenPalette(context); return 1;
    case MessageType::PaletteChanged:
      if (message.param == 0) realizeScreenPalette(context);
      return 1;
    case MessageType::MusicNotify:
      if (context.musicPlayer) context.musicPlayer->onNotify(context, message.param & 0xFFFF);
      return 0;
    case MessageType::KeyDown: onKeyDown(context, message.param); return 0;
    case MessageType::KeyUp: onKeyUp(context, message.param); return 0;
    case MessageType::MouseWheel: onMouseWheel(context, message.param); return 0;
    // Rebuilt at every opening, so the items show what the store holds after any save made since.
    case MessageType::MenuOpening: refreshSlotMenuTexts(context); return 0;
    default: return 0;
  }
}

}  // namespace rk
