/*
 * Resets the story for a start from seen0.snr: the text window at the origin, 80 by 30 and not yet
 * set, no labels defined, flags and seen events zeroed, and no music recorded.
 */
#include <algorithm>

#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"

namespace rk {

void initScenarioState(ScenarioState& state, EngineContext& context) {
  state.textOriginX = state.textOriginY = 0;
  state.textCursorX = state.textCursorY = 0;
  state.textColumns = 80;
  state.textRows = 30;
  std::fill(std::begin(state.labelDefined), std::end(state.labelDefined), 0);
  state.textWindowSet = 0;

  std::fill(std::begin(context.flags), std::end(context.flags), 0);
  std::fill(std::begin(context.eventSeen), std::end(context.eventSeen), 0);
  storeNameField(context.scenarioName, "seen0.snr");
  storeNameField(context.musicName, "");
}

}  // namespace rk
