// The text speed and the music switch chosen from the menu, kept by the
// backend for the next run and taken up again when the story starts.
#pragma once

#include <cstdint>

namespace rk {

struct EngineContext;

// After the display is set up: the speed and music of the last run, where
// the backend kept them; otherwise the program starts as it always did.
void applyRememberedChoices(EngineContext& context);
// The player's menu choices, shown in the menu and remembered.
void chooseTextSpeed(EngineContext& context, int32_t speed);
void chooseMusic(EngineContext& context, bool on);

}  // namespace rk
