/*
 * Lays out a message box once, in its constructor, as rectangles in window coordinates: the
 * wrapped lines, the icon, and one or two buttons. After that, input only sets answer_ and drawing
 * only reads the stored rectangles. Text is wrapped at kMaxTextWidth first; if that makes the box
 * taller than the window, it is wrapped again as wide as the window allows. A mouse press is
 * remembered by pointerDown and followed by pointerMove, and pointerUp answers only when the
 * button is released over the button that was pressed. The caller polls answer() until it is no
 * longer 0.
 */
#include "platform/window_ui/message_box_view.hpp"

#include <algorithm>

#include "platform/line_breaks.hpp"
#include "platform/platform.hpp"
#include "platform/window_ui/pictures.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk::desktop {

namespace {

constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// Converts pixel widths into the character counts that breakIntoLines takes; for example, 400 / 8
// allows 50 half-width characters per line.
constexpr int kHalfWidth = 8;  // pixels of a half-width character

}  // namespace

std::vector<std::string> wrapText(std::string_view sjis, int maxWidth) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (true) {
    // A paragraph ends at CR or LF. A CR LF pair is skipped as a single break (see the compare
    // below), so it does not produce an extra empty paragraph.
    const size_t feed = sjis.find_first_of("\r\n", begin);
    const std::string_view paragraph = sjis.substr(begin, feed == std::string_view::npos ? feed : feed - begin);
    for (std::string& line : breakIntoLines(paragraph, maxWidth / kHalfWidth)) lines.push_back(std::move(line));
    if (feed == std::string_view::npos) break;
    begin = feed + (sjis.compare(feed, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

MessageBoxView::MessageBoxView(std::string_view text, std::string caption, uint32_t type, int areaWidth,
                               int areaHeight)
    : caption_(std::move(caption)), lines_(wrapText(text, kMaxTextWidth)), icon_(messageBoxIcon(type)) {
  // A text too tall for the window at the usual width (the help) is wrapped
  // as wide as the window allows, so the box and its buttons stay on it.
  const int besideIcon = icon_.width > 0 ? kIconSize + kMargin : 0;
  const int besideText = 2 * kFrameWidth + 2 * kMargin + besideIcon;
  const int besideLines = 2 * kFrameWidth + kCaptionHeight + 3 * kMargin + kButtonHeight;
  // The text width left over when the box spans the whole window; wrapping again is only worth it
  // when this is wider than the usual 400.
  const int widest = areaWidth - besideText;
  if (int(lines_.size()) * kLineHeight + besideLines > areaHeight && widest > kMaxTextWidth)
    lines_ = wrapText(text, widest);
  int textWidthMax = 0;
  for (const std::string& line : lines_) textWidthMax = std::max(textWidthMax, textWidth(line));
  const int textHeight = int(lines_.size()) * kLineHeight;
  const bool hasIcon = icon_.width > 0;
  const int textX = hasIcon ? kMargin + kIconSize + kMargin : kMargin;
  const int contentHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
  // A short text sits level with the middle of the icon.
  const int textY = kMargin + (contentHeight - textHeight) / 2;

  // The low four bits choose the buttons: kMbOkCancel gives OK and Cancel, and every other value
  // gives OK alone.
  const bool okCancel = (type & 0x0F) == kMbOkCancel;
  const int buttonCount = okCancel ? 2 : 1;
  const int rowWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;

  // The client width is the widest of the text row, the button row and the caption, capped at the
  // window. The clip in draw cuts off whatever still overflows.
  int clientWidth = std::max(textX + textWidthMax + kMargin, rowWidth + 2 * kMargin);
  clientWidth = std::max(clientWidth, textWidth(caption_) + 2 * kMargin);
  clientWidth = std::min(clientWidth, areaWidth - 2 * kFrameWidth);
  const int buttonsY = kMargin + contentHeight + kMargin;
  const int clientHeight = buttonsY + kButtonHeight + kMargin;

  const int width = clientWidth + 2 * kFrameWidth;
  const int height = clientHeight + 2 * kFrameWidth + kCaptionHeight;
  // Centred over the window; a box larger than the window is pinned to the top or left edge rather
  // than given a negative position.
  bounds_ = Rect{std::max(0, (areaWidth - width) / 2), std::max(0, (areaHeight - height) / 2), width, height};

  const Rect client = dialogClientArea(bounds_);
  iconRect_ = Rect{client.x + kMargin, client.y + kMargin, kIconSize, kIconSize};
  textOrigin_ = Rect{client.x + textX, client.y + textY, textWidthMax, textHeight};
  int buttonX = client.x + (clientWidth - rowWidth) / 2;
  buttons_.push_back(Button{Rect{buttonX, client.y + buttonsY, kButtonWidth, kButtonHeight}, kUiOk, kIdOk});
  if (okCancel) {
    buttonX += kButtonWidth + kButtonGap;
    buttons_.push_back(Button{Rect{buttonX, client.y + buttonsY, kButtonWidth, kButtonHeight}, kUiCancel, kIdCancel});
  }
}

void MessageBoxView::key(UiKey key) {
  // Enter answers OK even when a Cancel button is present.
  if (key == UiKey::Enter) answer_ = kIdOk;
  if (key == UiKey::Escape) dismiss();
}

void MessageBoxView::dismiss() { answer_ = hasCancel() ? kIdCancel : kIdOk; }

int MessageBoxView::buttonAt(int x, int y) const {
  for (int i = 0; i < int(buttons_.size()); ++i) {
    if (buttons_[size_t(i)].rect.contains(x, y)) return i;
  }
  return -1;
}

void MessageBoxView::pointerDown(int x, int y) {
  // A press that misses every button stores -1, so capturing() stays false and pointerUp gives no
  // answer.
  pressed_ = buttonAt(x, y);
  pressedOver_ = pressed_ >= 0;
}

void MessageBoxView::pointerMove(int x, int y) {
  if (pressed_ >= 0) pressedOver_ = buttonAt(x, y) == pressed_;
}

void MessageBoxView::pointerUp(int x, int y) {
  // Releasing anywhere else ends the press without answering, so the user can back out by dragging
  // off the button.
  if (pressed_ >= 0 && buttonAt(x, y) == pressed_) answer_ = buttons_[size_t(pressed_)].id;
  pressed_ = -1;
  pressedOver_ = false;
}

void MessageBoxView::draw(Canvas& canvas) const {
  canvas.dialogWindow(bounds_, caption_);
  if (icon_.width > 0) canvas.picture(iconRect_.x, iconRect_.y, icon_);
  const Rect client = dialogClientArea(bounds_);
  canvas.setClip(client);
  for (size_t i = 0; i < lines_.size(); ++i) {
    canvas.text(textOrigin_.x, textOrigin_.y + int(i) * kLineHeight, lines_[i], kText);
  }
  for (int i = 0; i < int(buttons_.size()); ++i) {
    const Button& button = buttons_[size_t(i)];
    // The first button, OK, is drawn as the default one.
    const bool isDefault = i == 0;
    canvas.pushButton(button.rect, button.label, pressed_ == i && pressedOver_, isDefault, isDefault);
  }
  canvas.resetClip();
}

}  // namespace rk::desktop
