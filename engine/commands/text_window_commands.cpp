#include "engine/command_handlers.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_state.hpp"

namespace rk {

// Defines the text window; nothing is drawn and the pen moves to the origin.
int WinSet(EngineContext&, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  state.textOriginX = state.textCursorX = fields.integer(0);
  state.textOriginY = state.textCursorY = fields.integer(1);
  state.textColumns = fields.integer(2);
  state.textRows = fields.integer(3);
  state.textWindowSet = 1;
  return 1;
}

}  // namespace rk
