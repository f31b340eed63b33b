// The command handlers, each in its command's row of command_table.hpp. Each
// is entered with the cursor on its command number, steps over the number and
// its argument block (CommandFields::take for a fixed block), and returns 0 to
// stop the engine or another value to go on. dispatchCommand has already
// checked that a fixed-length block lies inside the script.
#pragma once

#include <cstdint>

namespace rk {

struct EngineContext;
struct ScenarioState;

// Text window
int WinSet(EngineContext& context, ScenarioState& state);

// Display
int WinLoad(EngineContext& context, ScenarioState& state);
int Cls(EngineContext& context, ScenarioState& state);
int MagShow(EngineContext& context, ScenarioState& state);
int BgShow(EngineContext& context, ScenarioState& state);
int EventShow(EngineContext& context, ScenarioState& state);
int NukiShow(EngineContext& context, ScenarioState& state);
int BoxFill(EngineContext& context, ScenarioState& state);
int ScreenShow(EngineContext& context, ScenarioState& state);
int StaffRoll(EngineContext& context, ScenarioState& state);

// Control, timing and sound
int Skip(EngineContext& context, ScenarioState& state);
int Nop(EngineContext& context, ScenarioState& state);
int MusicLoop(EngineContext& context, ScenarioState& state);
int MusicStop(EngineContext& context, ScenarioState& state);
int MusicOnce(EngineContext& context, ScenarioState& state);
int Wait(EngineContext& context, ScenarioState& state);
int WaitClick(EngineContext& context, ScenarioState& state);
int Jump(EngineContext& context, ScenarioState& state);
int Label(EngineContext& context, ScenarioState& state);

// Choice
int Choice(EngineContext& context, ScenarioState& state);

// Flags
int FlagSet(EngineContext& context, ScenarioState& state);
int FlagRandom(EngineContext& context, ScenarioState& state);
int FlagCheck(EngineContext& context, ScenarioState& state);
int checkFlag(int32_t flag, int32_t op, int32_t value, EngineContext& context);

}  // namespace rk
