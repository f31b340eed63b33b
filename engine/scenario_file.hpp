// Scenario files in memory: loading, the label table and jumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rk {

struct EngineContext;
struct ScenarioState;

enum class ScriptRead { Ok, OpenFailed, ReadFailed };

// Reads a whole scenario file into a zero-filled block of exactly its size.
// On ReadFailed the block keeps zeros wherever the read did not fill it.
ScriptRead readScriptFile(const std::string& name, std::vector<uint8_t>& block);

// Fills the label table from the script now in memory; leaves the cursor at 0.
void scanLabels(EngineContext& context, ScenarioState& state);
// Called by the scan with the cursor on the label command's number.
void defineLabel(EngineContext& context, ScenarioState& state);
// Carries out a jump target: ".", "L<number>" or a scenario file name.
// Returns 1 when execution can go on, 0 when the engine must stop.
int jumpTo(EngineContext& context, ScenarioState& state, const std::string& target);

}  // namespace rk
