// The text window as a whole: its frame layer, text area and pen.
#pragma once

namespace rk {

struct EngineContext;
struct ScenarioState;

// Shows the text window if it is hidden, clears its text area and puts the
// pen at the origin.
void clearTextWindow(EngineContext& context, ScenarioState& state);

}  // namespace rk
