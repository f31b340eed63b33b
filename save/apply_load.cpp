#include "save/apply_load.hpp"

#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "engine/text_window.hpp"
#include "graphics/layer.hpp"
#include "music/music_player.hpp"

namespace rk {
namespace {

// The saved music starts again from its beginning (a piece that plays is
// closed first). A game saved without music stops what the running game
// plays, so the loaded story is not heard with the old story's piece.
void restartSavedMusic(EngineContext& context, ScenarioState& state) {
  if (!state.musicPlayer) return;
  const std::string music = readNameField(context.musicName);
  if (music.empty()) {
    state.musicPlayer->close(context);
    return;
  }
  state.musicPlayer->play(context, music.c_str(), 1);
}

}  // namespace

int applyLoad(EngineContext& context, ScenarioState& state) {
  const std::string name = readNameField(context.scenarioName);
  const int jumped = jumpTo(context, state, name);
  context.loadRequested = 0;
  if (!jumped) return 0;

  if (state.textWindowSet) {
    // Emptied and taken off the screen: the next time it shows, it is empty.
    clearTextWindow(context, state);
    state.textLayer->Hide(context);
  }
  restartSavedMusic(context, state);
  FillBox(DrawTarget::of(context.backDc), 0, 0, BackBuffer::width, BackBuffer::height, 0);
  PresentScreen(context);
  return 1;
}

}  // namespace rk
