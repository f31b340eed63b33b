// Waiting for a left click, with the right button hiding and showing the text window.
#pragma once

namespace rk {

class Layer;
struct EngineContext;
struct ScenarioState;

// Returns 1 when a click (or a confirmed exit) ended the wait, the result of
// applyLoad when a pending load ended it (loadApplied, when given, then
// says so), and 0 on the quit message.
int clickWait(EngineContext& context, Layer& textLayer, ScenarioState& state, bool* loadApplied = nullptr);

}  // namespace rk
