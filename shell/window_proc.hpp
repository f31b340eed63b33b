// The main window's procedure and the menu commands.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace rk {

struct EngineContext;

// The window class's procedure; user is the EngineContext.
intptr_t windowProc(void* user, const Message& message);
void onCommand(EngineContext& context, uint32_t id);
// Asks whether to end the game; on OK releases the display and posts quit.
void confirmQuit(EngineContext& context);

}  // namespace rk
