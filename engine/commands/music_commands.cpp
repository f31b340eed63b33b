#include "engine/command_handlers.hpp"
#include "engine/command_table.hpp"
#include "engine/commands/block_reader.hpp"

namespace rk {

// The music player arrives with the music work; until then these commands
// step over their blocks and play nothing.
int MusicLoop(EngineContext&, ScenarioState& state) {
  takeBlock(state, 68);
  return 1;
}

int MusicStop(EngineContext&, ScenarioState& state) {
  takeBlock(state, 0);
  return 1;
}

int MusicOnce(EngineContext&, ScenarioState& state) {
  takeBlock(state, kNameField);
  return 1;
}

}  // namespace rk
