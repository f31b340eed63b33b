// The fields of each command's argument block, in file order, as the
// engine's command table gives them: what the assembler reads, the
// disassembler writes and the linter checks.
#pragma once

#include <span>
#include <string>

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

// A command as scripts write it: "@" and its name.
std::string commandName(int number);

// The numbers of the commands that the checks look for.
inline constexpr int kWinSet = *findCommand("WinSet");
inline constexpr int kWinLoad = *findCommand("WinLoad");
inline constexpr int kCls = *findCommand("Cls");
inline constexpr int kMagShow = *findCommand("MagShow");
inline constexpr int kBgShow = *findCommand("BgShow");
inline constexpr int kEventShow = *findCommand("EventShow");
inline constexpr int kNukiShow = *findCommand("NukiShow");
inline constexpr int kMusicLoop = *findCommand("MusicLoop");
inline constexpr int kMusicOnce = *findCommand("MusicOnce");
inline constexpr int kStaffRoll = *findCommand("StaffRoll");
inline constexpr int kFlagSet = *findCommand("FlagSet");
inline constexpr int kFlagRandom = *findCommand("FlagRandom");
inline constexpr int kFlagCheck = *findCommand("FlagCheck");

}  // namespace rk::snr
