// Command identifiers of the fixed menu.
#pragma once

#include <cstdint>

namespace rk {

// Index i of both slot arrays names the same slot, 0 to 6. The identifiers are not consecutive, so
// a slot cannot be found by subtracting the first identifier.
constexpr uint32_t kCmdExit = 3;
constexpr uint32_t kCmdHelp = 9;
constexpr uint32_t kCmdSpacer = 65535;
constexpr uint32_t kCmdSaveSlot[7] = {40003, 40004, 40005, 40009, 40010, 40011, 40012};
constexpr uint32_t kCmdLoadSlot[7] = {40006, 40007, 40008, 40015, 40019, 40020, 40021};
constexpr uint32_t kCmdMusicOn = 40014;
constexpr uint32_t kCmdMusicOff = 40013;
constexpr uint32_t kCmdTextFast = 40016;
constexpr uint32_t kCmdTextMedium = 40017;
constexpr uint32_t kCmdTextSlow = 40018;

}  // namespace rk
