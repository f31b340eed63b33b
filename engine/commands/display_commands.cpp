#include "engine/command_handlers.hpp"
#include "engine/command_table.hpp"
#include "engine/commands/block_reader.hpp"
#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "graphics/layer.hpp"

namespace rk {

// Loads the text window's frame picture; it is seen the next time the window is shown.
int WinLoad(EngineContext& context, ScenarioState& state) {
  const uint8_t* block = takeBlock(state, 72);
  const std::string name = readNameField(block + 8, kNameField);
  state.textLayer->Load(context, readInt32(block), readInt32(block + 4), name.c_str());
  return 1;
}

// Shows the text window if hidden, clears its text area and puts the pen at its origin.
int Cls(EngineContext& context, ScenarioState& state) {
  takeBlock(state, 0);
  Layer& layer = *state.textLayer;
  if (!layer.isShown) layer.Show(context);
  layer.Cls(context, state.textOriginX, state.textOriginY, state.textColumns * 8,
            state.textRows * 16);
  state.textCursorX = state.textOriginX;
  state.textCursorY = state.textOriginY;
  return 1;
}

// The picture commands arrive with the picture work; until then they step
// over their blocks and draw nothing.
int MagShow(EngineContext&, ScenarioState& state) { takeBlock(state, 72); return 1; }
int BgShow(EngineContext&, ScenarioState& state) { takeBlock(state, 76); return 1; }
int EventShow(EngineContext&, ScenarioState& state) { takeBlock(state, 16); return 1; }
int NukiShow(EngineContext&, ScenarioState& state) { takeBlock(state, 72); return 1; }
int BoxFill(EngineContext&, ScenarioState& state) { takeBlock(state, 28); return 1; }
int ScreenShow(EngineContext&, ScenarioState& state) { takeBlock(state, 4); return 1; }
int StaffRoll(EngineContext&, ScenarioState& state) { takeBlock(state, 0); return 1; }

}  // namespace rk
