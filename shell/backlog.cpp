/*
 * Shows earlier pages over the game window without disturbing it. open turns the page text into
 * wrapped lines, copies every window pixel into savedWindow_ and sets the context's backlogOpen.
 * scroll moves bottomLine_ within the lines and redraws. close copies the saved pixels back. Every
 * redraw builds its picture from the saved copy, never from the current window, so repeated
 * redraws do not darken the picture further. Drawing and restoring both require savedWindow_ to
 * match the window's size.
 */
#include "shell/backlog.hpp"

#include <algorithm>
#include <cstring>

#include "engine/context.hpp"
#include "shell/backlog_lines.hpp"
#include "text/font.hpp"

namespace rk {
namespace {

// Where the first line's text starts, in window pixels. The panel reaches out from here by the
// margins.
constexpr int kLeft = 16;
constexpr int kTop = 8;
constexpr int kLineHeight = 16;

// Around the panel a quarter of each channel: the picture stays recognisable.
uint32_t dimmed(uint32_t rgb) { return (rgb >> 2) & 0x3F3F3F; }
// Under the lines a sixteenth: the page's own text all but vanishes, so the
// backlog's lines never read as mixed with it.
uint32_t darkened(uint32_t rgb) { return (rgb >> 4) & 0x0F0F0F; }
// The panel reaches twice this margin to the left and right of the text, 8 pixels, and this margin
// once above and below, 4 pixels.
constexpr int kPanelMargin = 4;

}  // namespace

void Backlog::open(EngineContext& context) {
  // Without window pixels there is nothing to save, so the backlog stays closed.
  if (context.backlogOpen || !context.windowDc) return;
  lines_ = backlogLines(context.pageText.completedPages(), context.pageText.current(), kColumns);
  // With no text shown yet, backlogOpen is never set.
  if (lines_.empty()) return;
  const RgbView window = context.windowDc;
  savedWindow_.assign(window.pixels, window.pixels + size_t(window.width) * size_t(window.height));
  // It opens on the newest line, shown on the bottom row.
  bottomLine_ = int(lines_.size()) - 1;
  context.backlogOpen = 1;
  redraw(context);
  context.window->backlogChanged(true, int(lines_.size()));
}

void Backlog::close(EngineContext& context) {
  if (!context.backlogOpen) return;
  context.backlogOpen = 0;
  const RgbView window = context.windowDc;
  // The pixels are copied back only if the window still has the size of the copy. Either way the
  // backlog is reported closed.
  if (window && savedWindow_.size() == size_t(window.width) * size_t(window.height)) {
    std::memcpy(window.pixels, savedWindow_.data(), savedWindow_.size() * sizeof(uint32_t));
    context.window->windowChanged();
  }
  context.window->backlogChanged(false, int(lines_.size()));
}

void Backlog::scroll(EngineContext& context, int lines) {
  if (!context.backlogOpen) return;
  const int newest = int(lines_.size()) - 1;
  // Moving forward from the newest line closes the backlog instead of scrolling.
  if (lines > 0 && bottomLine_ == newest) return close(context);
  // The oldest line goes no lower than the top row.
  const int lowest = std::min(newest, kRows - 1);
  const int bottom = std::clamp(bottomLine_ + lines, lowest, newest);
  if (bottom == bottomLine_) return;
  bottomLine_ = bottom;
  redraw(context);
}

void Backlog::redraw(EngineContext& context) {
  const RgbView window = context.windowDc;
  if (!context.backlogOpen || !window || savedWindow_.size() != size_t(window.width) * size_t(window.height)) return;
  // Every pixel is first dimmed from the saved copy: 0xFFFFFF shifted by two and masked gives
  // 0x3F3F3F, the mask dropping the bits that each channel shifts into the next.
  std::transform(savedWindow_.begin(), savedWindow_.end(), window.pixels, dimmed);
  const int panelLeft = std::max(0, kLeft - 2 * kPanelMargin), panelTop = std::max(0, kTop - kPanelMargin);
  // Before clamping this is 16 + 76 × 8 + 8 = 632 on the right and 8 + 28 × 16 + 4 = 460 at the
  // bottom.
  const int panelRight = std::min(window.width, kLeft + kColumns * 8 + 2 * kPanelMargin);
  const int panelBottom = std::min(window.height, kTop + kRows * kLineHeight + kPanelMargin);
  for (int y = panelTop; y < panelBottom; ++y) {
    const size_t row = size_t(y) * size_t(window.width);
    std::transform(savedWindow_.begin() + ptrdiff_t(row + size_t(panelLeft)),
                   savedWindow_.begin() + ptrdiff_t(row + size_t(panelRight)), window.pixels + row + size_t(panelLeft),
                   darkened);
  }
  // The font is built once and then shared by every redraw.
  static const TextFont font;
  for (int row = 0; row < kRows; ++row) {
    const int line = bottomLine_ - (kRows - 1 - row);
    if (line < 0) continue;
    const std::string& text = lines_[size_t(line)];
    drawTextAt(font, DrawTarget::of(window), kLeft, kTop + row * kLineHeight,
               reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  }
  context.window->windowChanged();
}

}  // namespace rk
