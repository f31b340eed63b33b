// Waiting for a left click, with the right button hiding and showing the text window.
#pragma once

namespace rk {

class Layer;
struct EngineContext;
struct ScenarioState;

// Returns 1 when a click (or a confirmed exit) ended the wait, the result of
// applyLoad when a pending load ended it (loadApplied, when given, then
// says so), and 0 on the quit message.
// Stopping: a wait that fast-forward does not pass (the staff roll's, so the
// credits are seen); the skip that Tab latched ends there.
enum class FastForward { Passes, Stops };
int clickWait(EngineContext& context, Layer& textLayer, ScenarioState& state, bool* loadApplied = nullptr,
              FastForward fastForward = FastForward::Passes);

}  // namespace rk
