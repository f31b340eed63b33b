// The engine start and the interpreter loop: the program's only main loop.
#pragma once

namespace rk {

struct EngineContext;
struct ScenarioState;

// Runs the story from "seen0.snr". Returns 0 when that file cannot be opened,
// 1 otherwise; scenarioResult (when given) receives the loop's result.
int runEngine(EngineContext& context, int* scenarioResult = nullptr);

// Walks the scenario bytes: text, line and page flow, commands.
// Returns 1 at the end of the scenario, 0 when it stopped.
int runScenario(EngineContext& context, ScenarioState& state);

// Called with the cursor on the command number (the "@" already passed).
int dispatchCommand(EngineContext& context, ScenarioState& state);

}  // namespace rk
