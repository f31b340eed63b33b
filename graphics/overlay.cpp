#include "graphics/overlay.hpp"

#include <algorithm>
#include <string>

#include "graphics/dib.hpp"
#include "graphics/dib_format.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {


// The overlay's rows: where they start in the block and how far apart they lie.
struct OverlayRows {
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* first = nullptr;  // the bottom row
  size_t stride = 0;
};

// Only uncompressed 8-bit rows that all lie inside the block can be laid.
bool findRows(std::span<const uint8_t> dib, OverlayRows& rows) {
  rows.width = int32_t(dibRead32(dib, 4));
  rows.height = int32_t(dibRead32(dib, 8));
  if (dibRead16(dib, 14) != 8 || dibRead32(dib, 16) != kDibUncompressed) return false;
  const uint64_t tableEnd = kDibInfoHeaderSize + 4 * uint64_t(dibColorCount(dib));
  if (tableEnd > dib.size()) return false;
  rows.first = dib.data() + tableEnd;
  if (rows.width <= 0 || rows.height <= 0) return true;  // nothing to lay
  rows.stride = (size_t(rows.width) + 3) / 4 * 4;
  return rows.stride * uint64_t(rows.height) <= dib.size() - tableEnd;
}

}  // namespace

int nuki_load(Display& context, const char* name, int x, int y) {
  auto badFile = [&]() {
    showMessage(context, std::string(kMsgNukiBad) + (name ? name : ""), kMbIconStop);
    return 0;
  };

  DibBlock block;
  if (!readDibFile(context, name, kMsgNukiNotOpen, kMsgNukiBad, block)) return 0;
  const std::span<const uint8_t> dib = block.view();
  const int64_t width = int32_t(dibRead32(dib, 4)), height = int32_t(dibRead32(dib, 8));
  if (int64_t(y) + height > kScreenHeight || int64_t(x) + width > kScreenWidth) {
    showMessage(context, kMsgNukiOutside, kMbIconStop);
    return badFile();
  }
  OverlayRows rows;
  if (!findRows(dib, rows)) return badFile();
  if (!context.displayAlive() || rows.width <= 0 || rows.height <= 0) return 1;

  // Only the bounds on the right and bottom are checked above: parts left of
  // or above the screen are cut here.
  BackBuffer& back = *context.backDc;
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
  const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
  for (int64_t i = firstRow; i < rows.height; ++i) {
    const uint8_t* in = rows.first + size_t(rows.height - 1 - i) * rows.stride;
    uint8_t* out = back.row(int(y + i));
    for (int64_t c = firstColumn; c < rows.width; ++c)
      if (in[c] != kOverlayTransparentIndex) out[x + c] = in[c];
  }
  return 1;
}

}  // namespace rk
