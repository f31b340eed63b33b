#include "engine/command_handlers.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

bool validFlag(int32_t flag) { return flag >= 0 && flag < kFlagCount; }

// The C library's rand() after srand(seed): one draw from a fresh seed.
int32_t firstRandomDraw(uint32_t seed) {
  const uint32_t state = seed * 214013u + 2531011u;
  return int32_t((state >> 16) & 0x7FFF);
}

}  // namespace

int FlagSet(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const int32_t flag = fields.integer(0), op = fields.integer(1), value = fields.integer(2);
  // A negative number is refused like one above 255: both lie outside the table.
  if (!validFlag(flag)) {
    showMessage(context, kMsgFlagSetOverflow, kMbIconStop);
    return 0;
  }
  int32_t& target = context.flags[flag];
  switch (op) {
    case '+': target = int32_t(uint32_t(target) + uint32_t(value)); break;
    case '-': target = int32_t(uint32_t(target) - uint32_t(value)); break;
    case '=': target = value; break;
    default: showMessage(context, kMsgFlagSetDefault, kMbIconStop); break;
  }
  return 1;
}

int FlagRandom(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const int32_t flag = fields.integer(0), base = fields.integer(1), range = fields.integer(2);
  if (!validFlag(flag)) {
    showMessage(context, kMsgFlagRandomOverflow, kMbIconStop);
    return 0;
  }
  const int32_t r = firstRandomDraw(context.window->tickCount());
  // A range of 0 has no remainder: the flag gets the base.
  const int32_t offset = range == 0 ? 0 : r % range;
  context.flags[flag] = int32_t(uint32_t(base) + uint32_t(offset));
  return 1;
}

int checkFlag(int32_t flag, int32_t op, int32_t value, EngineContext& context) {
  const int32_t current = context.flags[flag];
  switch (op) {
    case '<': return current < value ? 1 : 0;
    case '=': return current == value ? 1 : 0;
    case '>': return current > value ? 1 : 0;
    default: showMessage(context, kMsgFlagCheckDefault, kMbIconStop); return 1;
  }
}

int FlagCheck(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const int32_t flag = fields.integer(0), op = fields.integer(1), value = fields.integer(2);
  const std::string target = fields.name(3);
  // A flag outside the table has no value to compare: the command does nothing.
  if (!validFlag(flag)) return 1;
  if (!checkFlag(flag, op, value, context)) return 1;
  return jumpTo(context, state, target);
}

}  // namespace rk
