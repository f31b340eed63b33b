#include "save/apply_load.hpp"

#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "engine/text_window.hpp"
#include "graphics/layer.hpp"

namespace rk {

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
  // The saved music restarts here once the music player exists.
  FillBox(DrawTarget::of(context.backDc), 0, 0, BackBuffer::width, BackBuffer::height, 0);
  PresentScreen(context);
  return 1;
}

}  // namespace rk
