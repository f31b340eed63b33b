/*
 * Draws the desktop's widgets into a pixel view. All drawing ends in fill() or pixel(), which keep
 * to clip_, and text, frames and buttons are built from those two. Character widths come from the
 * font's glyphs, so parseMnemonic, textWidth and text all step through Shift-JIS one character
 * (one or two bytes) at a time. Widgets that draw labels narrow clip_ and then restore the saved
 * rectangle, so the caller's clip is unchanged afterwards.
 */
#include "platform/window_ui/desktop_canvas.hpp"

#include <algorithm>
#include <cctype>

#include "resources/font_data.hpp"

namespace rk::desktop {

// A glyph 8 pixels wide means one byte and a 16-wide glyph means two.
int characterLength(const uint8_t* bytes, int count) { return fontGlyph(bytes, count).width / 8; }

Rect Rect::intersect(const Rect& other) const {
  const int left = std::max(x, other.x);
  const int top = std::max(y, other.y);
  const int r = std::min(right(), other.right());
  const int b = std::min(bottom(), other.bottom());
  // Rectangles that do not overlap give a zero width or height, never a negative one, so loops
  // over the result do nothing.
  return Rect{left, top, std::max(0, r - left), std::max(0, b - top)};
}

MnemonicText parseMnemonic(std::string_view text) {
  MnemonicText result;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    const int length = characterLength(bytes + i, int(text.size() - i));
    // A '&' as the last byte has nothing to mark and is shown as it is.
    if (length == 1 && text[i] == '&' && i + 1 < text.size()) {
      ++i;  // "&&" shows one '&'; "&X" underlines X
      // Only the first "&X" is underlined; later ones just lose their '&'. For example, "&File"
      // gives shown "File", underlined 0 and key 'f', and "A&&B" gives "A&B" with nothing
      // underlined.
      if (text[i] != '&' && result.underlined < 0) {
        result.underlined = int(result.shown.size());
        result.key = char(std::tolower(static_cast<unsigned char>(text[i])));
      }
      const int next = characterLength(bytes + i, int(text.size() - i));
      result.shown.append(text.substr(i, size_t(next)));
      i += size_t(next);
      continue;
    }
    result.shown.append(text.substr(i, size_t(length)));
    i += size_t(length);
  }
  return result;
}

int textWidth(std::string_view sjis) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(sjis.data());
  int width = 0;
  size_t i = 0;
  while (i < sjis.size()) {
    const int length = characterLength(bytes + i, int(sjis.size() - i));
    width += length == 2 ? 16 : 8;
    i += size_t(length);
  }
  return width;
}

Canvas::Canvas(RgbView view) : view_(view) { resetClip(); }

// The clip is always cut to the view, so pixel() and fill() never write outside the buffer.
void Canvas::setClip(const Rect& clip) { clip_ = clip.intersect(Rect{0, 0, view_.width, view_.height}); }

void Canvas::resetClip() { clip_ = Rect{0, 0, view_.width, view_.height}; }

void Canvas::pixel(int x, int y, uint32_t rgb) {
  // Every write is tested against clip_, so this is the slow path used for glyphs and dotted
  // lines.
  if (clip_.contains(x, y)) view_.row(y)[x] = rgb;
}

void Canvas::fill(const Rect& rect, uint32_t rgb) {
  const Rect area = rect.intersect(clip_);
  for (int y = area.y; y < area.bottom(); ++y) {
    std::fill_n(view_.row(y) + area.x, area.width, rgb);
  }
}

void Canvas::horizontalLine(int x, int y, int width, uint32_t rgb) { fill(Rect{x, y, width, 1}, rgb); }

void Canvas::verticalLine(int x, int y, int height, uint32_t rgb) { fill(Rect{x, y, 1, height}, rgb); }

void Canvas::edge(const Rect& rect, uint32_t topLeft, uint32_t bottomRight) {
  // Top and left stop one pixel short, so both far corners take the bottom-right colour. In a 10 x
  // 5 rectangle the top line is 9 pixels and the bottom line is 10.
  horizontalLine(rect.x, rect.y, rect.width - 1, topLeft);
  verticalLine(rect.x, rect.y, rect.height - 1, topLeft);
  horizontalLine(rect.x, rect.bottom() - 1, rect.width, bottomRight);
  verticalLine(rect.right() - 1, rect.y, rect.height, bottomRight);
}

void Canvas::raisedFrame(const Rect& rect) {
  edge(rect, kFace, kDarkShadow);
  // The outer ring is face and dark shadow, and the inner ring is highlight and shadow. That gives
  // the two-pixel raised border.
  edge(rect.inset(1), kHighlight, kShadow);
}

void Canvas::dottedFrame(const Rect& rect) {
  // Every second pixel, starting on the corner, gives the dotted look.
  for (int x = rect.x; x < rect.right(); x += 2) {
    pixel(x, rect.y, kText);
    pixel(x, rect.bottom() - 1, kText);
  }
  for (int y = rect.y; y < rect.bottom(); y += 2) {
    pixel(rect.x, y, kText);
    pixel(rect.right() - 1, y, kText);
  }
}

void Canvas::text(int x, int y, std::string_view sjis, uint32_t rgb) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(sjis.data());
  size_t i = 0;
  while (i < sjis.size()) {
    const int count = int(sjis.size() - i);
    const int length = characterLength(bytes + i, count);
    const Glyph glyph = fontGlyph(bytes + i, count);
    // Only glyphs that reach into the clip rectangle are looked at.
    if (x + glyph.width > clip_.x && x < clip_.right()) {
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
          if (glyph.pixel(column, row)) pixel(x + column, y + row, rgb);
        }
      }
    }
    // The pen moves 16 pixels for a two-byte character and 8 for a single byte, the same widths
    // textWidth adds up.
    x += length == 2 ? 16 : 8;
    i += size_t(length);
  }
}

void Canvas::greyText(int x, int y, std::string_view sjis) {
  // The highlight copy goes one pixel down and right, and the shadow copy is drawn over it, which
  // gives the etched look.
  text(x + 1, y + 1, sjis, kHighlight);
  text(x, y, sjis, kShadow);
}

void Canvas::boldText(int x, int y, std::string_view sjis, uint32_t rgb) {
  text(x, y, sjis, rgb);
  text(x + 1, y, sjis, rgb);
}

void Canvas::mnemonicText(int x, int y, const MnemonicText& label, uint32_t rgb) {
  text(x, y, label.shown, rgb);
  if (label.underlined < 0) return;
  // The underline starts where the text before the marked byte ends. It lies on the last row of
  // the 16-pixel line and is as wide as that one character.
  const int left = x + textWidth(std::string_view(label.shown).substr(0, size_t(label.underlined)));
  const auto* bytes = reinterpret_cast<const uint8_t*>(label.shown.data()) + label.underlined;
  const int length = characterLength(bytes, int(label.shown.size()) - label.underlined);
  horizontalLine(left, y + kLineHeight - 1, length == 2 ? 16 : 8, rgb);
}

void Canvas::picture(int x, int y, const Picture& picture) {
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const uint32_t argb = picture.argb[size_t(row) * size_t(picture.width) + size_t(column)];
      // Any nonzero alpha draws the colour fully opaque; there is no blending.
      if (argb >> 24) pixel(x + column, y + row, argb & 0xFFFFFF);
    }
  }
}

Rect dialogClientArea(const Rect& outer) {
  // The outer rectangle {0, 0, 300, 200} gives {3, 22, 294, 175}: 3 pixels of frame on each side,
  // plus 19 pixels of title bar and face line at the top.
  return Rect{outer.x + kFrameWidth, outer.y + kFrameWidth + kCaptionHeight, outer.width - 2 * kFrameWidth,
              outer.height - 2 * kFrameWidth - kCaptionHeight};
}

void Canvas::dialogWindow(const Rect& outer, std::string_view caption) {
  fill(outer, kFace);
  raisedFrame(outer);
  const Rect titleBar{outer.x + kFrameWidth, outer.y + kFrameWidth, outer.width - 2 * kFrameWidth, kTitleBarHeight};
  fill(titleBar, kCaption);
  const Rect saved = clip_;
  // The caption is clipped to the title bar as well as to the caller's clip, so a long caption
  // cannot spill over the frame.
  setClip(titleBar.intersect(saved));
  // The caption is centred vertically: (18 - 16) / 2 puts it 1 pixel below the top of the bar.
  boldText(titleBar.x + 2, titleBar.y + (kTitleBarHeight - kLineHeight) / 2, caption, kCaptionText);
  clip_ = saved;
}

void Canvas::pushButton(const Rect& rect, std::string_view sjis, bool pressed, bool isDefault, bool focused) {
  // Plain text gets no underline: underlined stays -1.
  pushButton(rect, MnemonicText{std::string(sjis), -1, 0}, pressed, isDefault, focused);
}

void Canvas::pushButton(const Rect& rect, const MnemonicText& label, bool pressed, bool isDefault, bool focused) {
  fill(rect, kFace);
  Rect body = rect;
  if (isDefault) {
    edge(body, kDarkShadow, kDarkShadow);
    // The black rim of the default button takes one pixel, and the bevel is drawn inside it.
    body = body.inset(1);
  }
  if (pressed) {
    edge(body, kShadow, kShadow);
  } else {
    edge(body, kHighlight, kDarkShadow);
    edge(body.inset(1), kFace, kShadow);
  }
  // A pressed button has a flat shadow edge and its label shifted one pixel down and right, so it
  // looks pushed in.
  const int shift = pressed ? 1 : 0;
  const Rect saved = clip_;
  // The label is clipped to inside the bevel, so text wider than the button is cut off instead of
  // covering the edges.
  setClip(body.inset(2).intersect(saved));
  const int x = rect.x + (rect.width - textWidth(label.shown)) / 2 + shift;
  const int y = rect.y + (rect.height - kLineHeight) / 2 + shift;
  mnemonicText(x, y, label, kText);
  clip_ = saved;
  // The focus mark goes inside the label area, at inset 3, after the clip has been restored.
  if (focused) dottedFrame(body.inset(3));
}

}  // namespace rk::desktop
