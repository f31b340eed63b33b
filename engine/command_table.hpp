// The scenario commands: number, name and the length of the argument block
// that follows "@" and the number.
#pragma once

#include <cstdint>

#include "text/shift_jis.hpp"

namespace rk {

constexpr int kCommandCount = 23;
constexpr int kVariableBlock = -1;  // the choice command's option list

struct CommandInfo {
  const char* name;
  int blockLength;
};

constexpr CommandInfo kCommandTable[kCommandCount] = {
    {"WinSet", 16},     {"WinLoad", 72},   {"Cls", 0},          {"MagShow", 72},
    {"BgShow", 76},     {"EventShow", 16}, {"NukiShow", 72},    {"BoxFill", 28},
    {"ScreenShow", 4},  {"Skip", 64},      {"Nop", 0},          {"MusicLoop", 68},
    {"MusicStop", 0},   {"MusicOnce", 64}, {"Wait", 4},         {"WaitClick", 0},
    {"Jump", 64},       {"Choice", kVariableBlock},             {"StaffRoll", 0},
    {"FlagSet", 12},    {"FlagRandom", 12}, {"FlagCheck", 76},  {"Label", 4},
};

// Scenario bytes with a meaning of their own.
constexpr uint8_t kEndOfScenario = 0x1A;
constexpr uint8_t kCommandIntroducer = '@';
constexpr uint8_t kLineBreak = 0x0A;
constexpr uint8_t kEndOfOptions = 0x0E;
constexpr uint8_t kLabelCommand = 22;
constexpr int kNameField = 64;

}  // namespace rk
