/*
 * Reads a command's fixed argument block out of the script. take consumes the command number and
 * its block, and keeps a view of whatever bytes of that block the script still holds. integer and
 * name look each field up in the command's table row, check its kind, and read it only when its
 * bytes lie wholly inside that view.
 */
#include "engine/commands/command_fields.hpp"

#include <algorithm>

#include "engine/command_table.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "platform/little_endian.hpp"

namespace rk {

CommandFields CommandFields::take(ScenarioState& state) {
  if (state.atEnd()) return CommandFields(nullptr, {});
  const uint8_t number = state.byteAt(state.cursor);
  state.cursor += 1;
  // An unknown number still has its byte consumed, and the empty result makes every field read
  // give 0 or an empty name.
  if (number >= kCommandCount) return CommandFields(nullptr, {});
  const CommandInfo& command = kCommandTable[number];
  const size_t length = size_t(std::max(command.blockLength(), 0));
  const size_t start = std::min(state.cursor, state.scriptSize);
  const size_t present = std::min(length, state.scriptSize - start);
  // The cursor moves the full block length even past scriptSize, while present counts only the
  // bytes that exist: length 8 with 3 bytes left gives a 3-byte view.
  state.cursor += length;
  return CommandFields(&command, {state.scriptBuffer.data() + start, present});
}

std::span<const uint8_t> CommandFields::field(size_t index, bool wantName) const {
  if (!command_ || index >= command_->fieldCount) return {};
  const FieldSpec& layout = command_->fieldArray[index];
  const bool isName = layout.kind == FieldKind::Name;
  const bool isInteger = layout.kind == FieldKind::Integer || layout.kind == FieldKind::Operator;
  if (wantName ? !isName : !isInteger) return {};
  const size_t offset = size_t(command_->fieldOffset(index));
  const size_t end = offset + size_t(layout.width);
  // A field that the shortened view cannot hold whole counts as absent and is never read in part.
  if (end > block_.size()) return {};
  return block_.subspan(offset, size_t(layout.width));
}

int32_t CommandFields::integer(size_t index) const {
  const std::span<const uint8_t> bytes = field(index, false);
  return bytes.empty() ? 0 : int32_t(readLe32(bytes.data()));
}

std::string CommandFields::name(size_t index) const {
  const std::span<const uint8_t> bytes = field(index, true);
  return bytes.empty() ? std::string() : readNameField(bytes.data(), bytes.size());
}

}  // namespace rk
