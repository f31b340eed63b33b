#include "engine/command_handlers.hpp"
#include "engine/command_table.hpp"
#include "engine/scenario_state.hpp"

namespace rk {

// The choice dialog arrives with the desktop work; until then the command
// steps over its option list (at most 256 pairs, then the 0x0E byte).
int Choice(EngineContext&, ScenarioState& state) {
  state.cursor += 1;
  auto skipString = [&state] {
    while (!state.atEnd() && state.byteAt(state.cursor) != 0) ++state.cursor;
    if (!state.atEnd()) ++state.cursor;
  };
  for (int i = 0; i < 256 && !state.atEnd() && state.byteAt(state.cursor) != kEndOfOptions; ++i) {
    skipString();
    skipString();
  }
  if (!state.atEnd()) ++state.cursor;
  return 1;
}

}  // namespace rk
