#include "save/apply_load.hpp"

#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "graphics/layer.hpp"

namespace rk {

int applyLoad(EngineContext& context, ScenarioState& state) {
  const std::string name = readNameField(reinterpret_cast<const uint8_t*>(context.scenarioName),
                                         sizeof context.scenarioName);
  const int jumped = jumpTo(context, state, name);
  context.loadRequested = 0;
  if (!jumped) return 0;

  if (state.textWindowSet) {
    Layer& layer = *state.textLayer;
    if (!layer.isShown) layer.Show(context);
    layer.Cls(context, state.textOriginX, state.textOriginY, state.textAreaWidth(),
              state.textAreaHeight());
    state.textCursorX = state.textOriginX;
    state.textCursorY = state.textOriginY;
    layer.Hide(context);
  }
  // The saved music restarts here once the music player exists.
  FillBox(DrawTarget::of(context.backDc), 0, 0, BackBuffer::width, BackBuffer::height, 0);
  PresentScreen(context);
  return 1;
}

}  // namespace rk
