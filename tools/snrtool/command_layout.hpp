// The fields of each command's argument block, in file order: what the
// assembler reads, the disassembler writes and the linter checks.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/command_table.hpp"

namespace rk::snr {

enum class FieldKind {
  Integer,     // 32-bit little-endian
  Operator,    // an integer holding a character code: + - = < >
  Name,        // NUL-terminated text in a fixed field
  OptionList,  // the choice command's text and target pairs, ended by 0x0E
};

// What a name names: the linter checks targets and files by it.
enum class NameRole { None, Target, Picture, Music, Sound };

struct FieldSpec {
  FieldKind kind;
  int width;  // bytes in the block; 0 for the option list
  NameRole role = NameRole::None;
};

// The fields of command 0 to kCommandCount - 1.
std::span<const FieldSpec> commandFields(int number);

// The number of the command with this name.
constexpr std::optional<int> findCommand(std::string_view name) {
  for (int n = 0; n < kCommandCount; ++n)
    if (name == kCommandTable[n].name) return n;
  return std::nullopt;
}

constexpr int kMusicNameField = 68;  // the looping music command's wider field
constexpr int kMaxOptions = 256;     // pairs that the choice command reads at most
constexpr int kChoiceButtons = 100;  // buttons the choice dialog can carry

}  // namespace rk::snr
