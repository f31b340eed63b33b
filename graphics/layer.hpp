// An off-screen picture at a fixed place over the back buffer that can be
// shown and hidden any number of times; while it is shown, what it covers is
// set aside and comes back when it is hidden. The text window's box is one.
#pragma once

#include <cstdint>

#include "graphics/display.hpp"
#include "graphics/image.hpp"
#include "graphics/screen.hpp"

namespace rk {

class Layer {
 public:
  explicit Layer(Display& context);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Takes the picture file's size, the position (x, y) and the picture into
  // new bitmaps. Keeps isShown as it was; nothing is drawn on the screen.
  void Load(Display& context, int x, int y, const char* name);
  // 1 if shown now, 0 if it was already shown (nothing drawn).
  int Show(Display& context);
  // 1 if hidden now, 0 if it was not shown (nothing drawn).
  int Hide(Display& context);
  // Fills the given rectangle of the back buffer black and presents the
  // layer's whole rectangle.
  void Cls(Display& context, int x, int y, int width, int height);
  // Copies the layer's rectangle of the back buffer to the window.
  void Present(Display& context);
  void FillRect(DrawTarget target, int x, int y, int width, int height, ColorRef color);

  // What the window showed at the layer's place when it was last shown;
  // black until the first capture.
  RgbImage underBitmap;
  // The layer's picture; each hide takes back what the back buffer holds
  // there, text drawn on the box included.
  RgbImage imageBitmap;
  int32_t x = 0;
  int32_t y = 0;
  // 0 x 0 until a picture's size is known: such a layer draws nothing.
  int32_t width = 0;
  int32_t height = 0;
  int32_t isCreated = 0;
  Display* engine = nullptr;
  int32_t isShown = 0;
};

}  // namespace rk
