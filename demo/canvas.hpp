// A painting surface for the demo's pictures: shapes are painted in full
// colour, then the whole picture is dithered onto the story's 256 colours.
// Working in full colour first keeps each picture's code a plain list of
// shapes; the ordered dither turns soft gradients into the patterned look of
// a 256-colour screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/common/bmp_writer.hpp"

namespace rk::demo {

struct Rgb {
  float red = 0, green = 0, blue = 0;  // 0 to 255
};

Rgb mix(Rgb from, Rgb to, float amount);  // amount 0 gives from, 1 gives to

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill = {});

  int width() const { return width_; }
  int height() const { return height_; }

  Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
  // Points outside the canvas are ignored, so shapes may cross its edges.
  void blend(int x, int y, Rgb color, float opacity = 1);

  // A top-to-bottom gradient through evenly spaced stops.
  void verticalGradient(const std::vector<Rgb>& stops);
  void fillRect(int left, int top, int width, int height, Rgb color, float opacity = 1);
  // A disc with a soft edge one pixel wide.
  void fillEllipse(float centerX, float centerY, float radiusX, float radiusY, Rgb color,
                   float opacity = 1);
  // A glow that fades from the centre to nothing at radius.
  void glow(float centerX, float centerY, float radius, Rgb color, float strength);
  void line(float x0, float y0, float x1, float y1, Rgb color, float opacity = 1);
  // UTF-8 text in the game's font, each glyph pixel scale x scale, with a
  // one-pixel dark outline so that it reads on any picture.
  void text(int x, int y, std::string_view utf8, Rgb color, int scale = 1);
  // Width in pixels that text() takes for the same arguments.
  static int textWidth(std::string_view utf8, int scale = 1);

 private:
  size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// The canvas as a picture in the story's palette (ordered 4 x 4 dither onto
// its colour cube). Where keep is set, its index is used as it stands: how
// overlays get their holes (index 4).
tools::BmpPicture ditherToStoryPalette(const Canvas& canvas);
tools::BmpPicture ditherToStoryPalette(const Canvas& canvas, const std::vector<bool>& holes,
                                       uint8_t holeIndex);

// The canvas in 16 colours: the first 16 of the story's palette, dithered.
std::vector<uint8_t> ditherToSixteenColors(const Canvas& canvas);

}  // namespace rk::demo
