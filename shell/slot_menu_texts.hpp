// The File menu's SAVE and LOAD items say what each slot holds: when it was
// saved and its scenario file, or that it is empty.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/settings_store.hpp"

namespace rk {

struct EngineContext;

// The item's text for slot number (from 1) as the store gave it: "FILE_3",
// then the time and scenario file of a whole save, "(empty)" or "(cannot be
// loaded)". status and modified are the read's; record its bytes.
std::string slotMenuText(int number, StoreStatus status, int64_t modified, std::span<const uint8_t> record);

// Reads every slot (without counting as a use of it) and sets the texts.
void refreshSlotMenuTexts(EngineContext& context);

}  // namespace rk
