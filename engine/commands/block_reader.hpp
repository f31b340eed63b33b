// Steps a handler over its command number and fixed argument block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scenario_state.hpp"

namespace rk {

// Returns the block's first byte and leaves the cursor after the block.
// dispatchCommand has checked that the whole block lies inside the script.
inline const uint8_t* takeBlock(ScenarioState& state, size_t length) {
  state.cursor += 1;
  const uint8_t* block = state.scriptBuffer.data() + state.cursor;
  state.cursor += length;
  return block;
}

}  // namespace rk
