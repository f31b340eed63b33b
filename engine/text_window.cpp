/*
 * Blanks the text area on the window's layer, showing that layer first if it is hidden, empties
 * the page's text record and puts the pen back at the text origin.
 */
#include "engine/text_window.hpp"

#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "graphics/layer.hpp"

namespace rk {

void clearTextWindow(EngineContext& context, ScenarioState& state) {
  Layer& layer = *state.textLayer;
  if (!layer.isShown) layer.Show(context);
  layer.Cls(context, state.textOriginX, state.textOriginY, state.textAreaWidth(),
            state.textAreaHeight());
  context.pageText.clearPage();
  state.textCursorX = state.textOriginX;
  state.textCursorY = state.textOriginY;
}

}  // namespace rk
