#include "engine/command_handlers.hpp"
#include "engine/commands/block_reader.hpp"
#include "engine/context.hpp"
#include "engine/script_fields.hpp"

namespace rk {

// Defines the text window; nothing is drawn and the pen moves to the origin.
int WinSet(EngineContext&, ScenarioState& state) {
  const uint8_t* block = takeBlock(state, 16);
  state.textOriginX = state.textCursorX = readInt32(block);
  state.textOriginY = state.textCursorY = readInt32(block + 4);
  state.textColumns = readInt32(block + 8);
  state.textRows = readInt32(block + 12);
  state.textWindowSet = 1;
  return 1;
}

}  // namespace rk
