// Carrying out a load that the menu has read into the story fields.
#pragma once

namespace rk {

struct EngineContext;
struct ScenarioState;

// Restarts the saved scenario file from its first byte with an empty, hidden
// text window and a black screen. Returns 0 when the file cannot be loaded.
int applyLoad(EngineContext& context, ScenarioState& state);

}  // namespace rk
