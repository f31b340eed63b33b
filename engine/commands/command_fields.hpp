// A handler's view of its argument block: the fields by their place in the
// command's row of the command table, each read only where the row has a field
// of that kind and the script has its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rk {

struct CommandInfo;
struct ScenarioState;

class CommandFields {
 public:
  // Steps the cursor from the command number over the fixed block. A block
  // cut short by the end of the script (dispatchCommand lets none through)
  // gives 0 or an empty name for the fields it lacks.
  static CommandFields take(ScenarioState& state);

  // Field `index` as an integer or operator; 0 where there is none.
  int32_t integer(size_t index) const;
  // Field `index` as a name up to its NUL; empty where there is none.
  std::string name(size_t index) const;

 private:
  CommandFields(const CommandInfo* command, std::span<const uint8_t> block)
      : command_(command), block_(block) {}
  // The bytes of field `index` when it is a field of one of these kinds.
  std::span<const uint8_t> field(size_t index, bool wantName) const;

  const CommandInfo* command_;
  std::span<const uint8_t> block_;
};

}  // namespace rk
