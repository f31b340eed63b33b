// Drawing in the look of the period's desktop: grey faces, bevelled edges,
// navy title bars, and text in the game's own font, so Japanese always shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame.hpp"

namespace rk::desktop {

// The desktop's colours (0x00RRGGBB).
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kDarkShadow = 0x000000;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kSelection = 0x000080;
constexpr uint32_t kSelectedText = 0xFFFFFF;
constexpr uint32_t kCaption = 0x000080;
constexpr uint32_t kCaptionText = 0xFFFFFF;

// A dialog window's frame: three pixels each side, and below the top edge a
// title bar of kTitleBarHeight with one face line under it.
constexpr int kFrameWidth = 3;
constexpr int kTitleBarHeight = 18;
constexpr int kCaptionHeight = kTitleBarHeight + 1;

constexpr int kLineHeight = 16;  // one line of text in the game's font

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  Rect inset(int by) const { return Rect{x + by, y + by, width - 2 * by, height - 2 * by}; }
  Rect intersect(const Rect& other) const;
};

// A picture with alpha (0xAARRGGBB); pixels with alpha 0 are left out.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// A menu text such as "(&F)": shown without the '&', the next letter underlined.
struct MnemonicText {
  std::string shown;
  int underlined = -1;  // byte offset in shown, or -1
  char key = 0;         // the underlined letter in lower case, or 0
};
MnemonicText parseMnemonic(std::string_view text);

// Width in pixels of Shift-JIS text: 8 a single-byte character, 16 a double-byte one.
int textWidth(std::string_view sjis);
// The bytes (1 or 2) of the character at bytes[0], given count bytes: the
// game's font has a 16-wide glyph for exactly the two-byte characters.
int characterLength(const uint8_t* bytes, int count);

// Draws into a 0x00RRGGBB view; everything is clipped to the view and to the
// clip rectangle.
class Canvas {
 public:
  explicit Canvas(RgbView view);

  RgbView view() const { return view_; }
  void setClip(const Rect& clip);
  void resetClip();

  void fill(const Rect& rect, uint32_t rgb);
  void horizontalLine(int x, int y, int width, uint32_t rgb);
  void verticalLine(int x, int y, int height, uint32_t rgb);
  // A one-pixel edge: top and left in one colour, bottom and right in another.
  void edge(const Rect& rect, uint32_t topLeft, uint32_t bottomRight);
  void raisedFrame(const Rect& rect);  // window and popup borders, two pixels
  void dottedFrame(const Rect& rect);  // the keyboard focus mark

  void text(int x, int y, std::string_view sjis, uint32_t rgb);
  // The text shown greyed out: an etched look.
  void greyText(int x, int y, std::string_view sjis);
  // Title bars use a bold face: the glyph drawn twice, one pixel apart.
  void boldText(int x, int y, std::string_view sjis, uint32_t rgb);
  void mnemonicText(int x, int y, const MnemonicText& text, uint32_t rgb);

  void picture(int x, int y, const Picture& picture);

  // A dialog window: frame, title bar with its caption, face-coloured client area.
  void dialogWindow(const Rect& outer, std::string_view caption);
  // A push button; the default one has a black rim.
  void pushButton(const Rect& rect, std::string_view sjis, bool pressed, bool isDefault, bool focused);
  void pushButton(const Rect& rect, const MnemonicText& label, bool pressed, bool isDefault, bool focused);

 private:
  void pixel(int x, int y, uint32_t rgb);

  RgbView view_;
  Rect clip_;
};

// The client area of a dialog window with the given outer rectangle.
Rect dialogClientArea(const Rect& outer);

}  // namespace rk::desktop
