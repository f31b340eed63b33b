// The fields of each command's argument block, in file order, as the
// engine's command table gives them: what the assembler reads, the
// disassembler writes and the linter checks.
#pragma once

#include <span>

#include "engine/command_table.hpp"

namespace rk::snr {

// The engine's names, also reachable as snr:: for the tool's code.
using rk::FieldKind;
using rk::FieldSpec;
using rk::findCommand;
using rk::kChoiceButtons;
using rk::kMaxOptions;
using rk::kMusicNameField;
using rk::NameRole;

// The fields of command 0 to kCommandCount - 1; none for other numbers.
std::span<const FieldSpec> commandFields(int number);

}  // namespace rk::snr
