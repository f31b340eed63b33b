// The running scenario: the script in memory, the read position, the text
// window's place and pen, and the label table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rk {

class Layer;
class MusicPlayer;
struct EngineContext;

constexpr int kLabelCount = 100;

struct ScenarioState {
  // The whole scenario file, exactly its size; bytes a failed read did not fill stay zero.
  std::vector<uint8_t> scriptBuffer;
  size_t scriptSize = 0;
  // The read position: offset of the next byte to process in scriptBuffer.
  size_t cursor = 0;

  int32_t textOriginX = 0;
  int32_t textOriginY = 0;
  int32_t textCursorX = 0;
  int32_t textCursorY = 0;
  int32_t textColumns = 80;
  int32_t textRows = 30;

  // For label n, the offset just after its definition (valid where labelDefined[n] is 1).
  size_t labelPositions[kLabelCount] = {};
  int32_t labelDefined[kLabelCount] = {};

  int32_t textWindowSet = 0;
  Layer* textLayer = nullptr;  // owned by the engine start
  MusicPlayer* musicPlayer = nullptr;  // owned by the entry function; none in some tools

  // The text area in pixels. A scenario may give any 32-bit numbers, so the
  // arithmetic is wide and sizes are held within int.
  int64_t textAreaRight() const { return int64_t(textOriginX) + int64_t(textColumns) * 8; }
  int64_t textAreaBottom() const { return int64_t(textOriginY) + int64_t(textRows) * 16; }
  int textAreaWidth() const { return clampToInt(int64_t(textColumns) * 8); }
  int textAreaHeight() const { return clampToInt(int64_t(textRows) * 16); }
  // Moves a pen coordinate, stopping at the ends of its range instead of wrapping.
  static void movePen(int32_t& coordinate, int step) {
    coordinate = clampToInt(int64_t(coordinate) + step);
  }
  static int32_t clampToInt(int64_t value) {
    return int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
  }

  bool atEnd() const { return cursor >= scriptSize; }
  // Whether count bytes from the cursor lie inside the script.
  bool has(size_t count) const { return cursor <= scriptSize && scriptSize - cursor >= count; }
  uint8_t byteAt(size_t offset) const { return scriptBuffer[offset]; }
};

// The reset the engine start does before the first file is read.
void initScenarioState(ScenarioState& state, EngineContext& context);

}  // namespace rk
