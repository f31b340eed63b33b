// The seven save slots of the File menu, in the per-user settings store:
// key "software\vask\" followed by the title, values "data1" to "data7".
#pragma once

#include <string>

namespace rk {

struct EngineContext;

// The settings key of the slots: "software\vask\" and the title.
std::string saveKeyPath(const EngineContext& context);

// Asks, then writes the story fields to the slot. A slot that cannot be
// written keeps its old contents and the player is told.
void saveSlot(EngineContext& context, const char* valueName);

// Asks, then reads the slot into the story fields and sets loadRequested; the
// engine applies the load at its next polling wait. A slot that cannot be
// loaded (not a whole record, unreadable, a name outside the story, a scenario
// file that does not open) changes nothing: the player is told why and the
// game in play goes on.
void loadSlot(EngineContext& context, const char* valueName);

}  // namespace rk
