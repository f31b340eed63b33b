// What the keys and the wheel do for the player: read on, hide the text
// window, fast-forward, look back at earlier pages. They never change what
// the engine composes.
#pragma once

#include <cstdint>

namespace rk {

struct EngineContext;

// Fast-forward is on while Ctrl is held or read pages are skipped; the
// backend is told when that changes.
void updateFastForward(EngineContext& context);
void onKeyDown(EngineContext& context, uint32_t key);
void onKeyUp(EngineContext& context, uint32_t key);
void onMouseWheel(EngineContext& context, uint32_t turn);
bool backlogIsOpen(const EngineContext& context);

}  // namespace rk
