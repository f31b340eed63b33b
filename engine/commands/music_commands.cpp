#include "engine/command_handlers.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "music/music_player.hpp"

namespace rk {
namespace {

// musicName changes before the player runs, so that anything the player's
// pump lets happen (a save, Music ON) already sees the name the command leaves.
// A name too long for the field is still played, but recorded as no music:
// a load or Music ON could not open a cut name.
void recordMusicName(EngineContext& context, const std::string& name) {
  if (!storeNameField(context.musicName, name)) storeNameField(context.musicName, "");
}

}  // namespace

int MusicLoop(EngineContext& context, ScenarioState& state) {
  const std::string name = CommandFields::take(state).name(0);
  if (name == readNameField(context.musicName)) return 1;
  recordMusicName(context, name);
  if (state.musicPlayer) state.musicPlayer->play(context, name.c_str(), 1);
  return 1;
}

int MusicStop(EngineContext& context, ScenarioState& state) {
  CommandFields::take(state);
  if (state.musicPlayer) state.musicPlayer->close(context);
  storeNameField(context.musicName, "");
  return 1;
}

int MusicOnce(EngineContext& context, ScenarioState& state) {
  const std::string name = CommandFields::take(state).name(0);
  storeNameField(context.musicName, "");
  if (state.musicPlayer) state.musicPlayer->play(context, name.c_str(), 0);
  return 1;
}

}  // namespace rk
