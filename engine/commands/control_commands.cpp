#include "engine/command_handlers.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "platform/pump.hpp"
#include "save/apply_load.hpp"
#include "text/click_wait.hpp"

namespace rk {

int Skip(EngineContext&, ScenarioState& state) {
  CommandFields::take(state);
  return 1;
}

int Nop(EngineContext&, ScenarioState& state) {
  CommandFields::take(state);
  return 1;
}

// Waits at least one 10 ms sleep, pumping, and gives way to a pending load.
// A duration with the top bit set (a negative one in the file) ends after
// that one pass: "now < start + duration" with a wrapping sum ends it there,
// and waiting it out would freeze the story for weeks.
int Wait(EngineContext& context, ScenarioState& state) {
  constexpr uint32_t kLongestWait = 0x7FFFFFFF;
  const uint32_t duration = uint32_t(CommandFields::take(state).integer(0));
  const uint32_t start = context.window->tickCount();
  do {
    if (!pumpMessages(*context.window)) return 0;
    if (context.loadRequested) return applyLoad(context, state);
    context.window->sleep(10);
    // Elapsed time, so the wait also ends across the counter's wrap.
  } while (duration <= kLongestWait &&
           context.window->tickCount() - start < fastForwardTime(context, duration));
  return 1;
}

int WaitClick(EngineContext& context, ScenarioState& state) {
  CommandFields::take(state);
  return clickWait(context, *state.textLayer, state) ? 1 : 0;
}

int Jump(EngineContext& context, ScenarioState& state) {
  const std::string target = CommandFields::take(state).name(0);
  return jumpTo(context, state, target);
}

// The label was recorded by the label scan; at run time it is stepped over.
int Label(EngineContext&, ScenarioState& state) {
  CommandFields::take(state);
  return 1;
}

}  // namespace rk
