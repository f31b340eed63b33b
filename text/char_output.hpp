// One character of scenario text, drawn and then held for the text speed.
#pragma once

#include <cstdint>

namespace rk {

class TextFont;
struct EngineContext;

// Draws a one- or two-byte character at (x, y) in white on the window and on
// the back buffer, then waits delay milliseconds while pumping messages.
// Returns 0 when the quit message arrived during the wait, else 1.
int drawChar(const TextFont& font, EngineContext& context, int x, int y, const uint8_t* bytes,
             int count, uint32_t delay);

}  // namespace rk
