/*
 * Paints the demo's pictures in floating-point colour, then turns them into palette indices. Every
 * shape except the gradient goes through blend, which clamps opacity and skips points off the
 * canvas. Text is converted from UTF-8 to code page 932 and drawn from the game's font; text and
 * textWidth add up the same glyph widths, so a measured line matches the drawn one. When painting
 * is done, ditherToStoryPalette maps each pixel onto the palette's colour cube with the 4 x 4
 * ordered dither, and ditherToSixteenColors picks among the first 16 colours instead.
 */
#include "demo/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "demo/story_palette.hpp"
#include "text/font.hpp"
#include "tools/snrtool/cp932.hpp"

namespace rk::demo {
namespace {

// The 4 x 4 ordered-dither matrix, thresholds 0 to 15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The +0.5 keeps the threshold strictly between 0 and 1: matrix value 0 gives 0.03125 and 15 gives
// 0.96875.
float threshold(int x, int y) { return (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f; }

// The threshold decides whether to round up. Component 100 is level 1.96: threshold 0.03 floors to
// 1, and threshold 0.53 gives 2.49, which floors to 2.
int cubeLevel(float component, float dither) {
  const float level = std::clamp(component, 0.0f, 255.0f) / 51.0f;
  return std::min(kCubeLevels - 1, int(std::floor(level + dither)));
}

// Glyphs of UTF-8 text in the game's font, left to right.
std::vector<Glyph> glyphsOf(std::string_view utf8) {
  static const TextFont font;
  std::vector<Glyph> glyphs;
  // If the text has no code page 932 form, the whole text becomes a single question mark.
  const std::string bytes = snr::utf8ToCp932(utf8).value_or("?");
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t at = 0; at < bytes.size();) {
    const int count = int(bytes.size() - at);
    glyphs.push_back(font.glyph(data + at, count));
    // The step is whatever characterLength reports for the bytes still left, so each glyph starts
    // on a character boundary.
    at += size_t(characterLength(data + at, count));
  }
  return glyphs;
}

}  // namespace

Rgb mix(Rgb from, Rgb to, float amount) {
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

void Canvas::blend(int x, int y, Rgb color, float opacity) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Rgb& pixel = pixels_[index(x, y)];
  pixel = mix(pixel, color, std::clamp(opacity, 0.0f, 1.0f));
}

void Canvas::verticalGradient(const std::vector<Rgb>& stops) {
  for (int y = 0; y < height_; ++y) {
    // Needs at least two stops. With height 400 and three stops, row 399 gives position 2.0; the
    // min clamps the stop to 1, so the row is exactly stops[2] and stop + 1 never runs past the
    // end.
    const float position = float(y) / float(std::max(1, height_ - 1)) * float(stops.size() - 1);
    const size_t stop = std::min(size_t(position), stops.size() - 2);
    const Rgb color = mix(stops[stop], stops[stop + 1], position - float(stop));
    for (int x = 0; x < width_; ++x) pixels_[index(x, y)] = color;
  }
}

void Canvas::fillRect(int left, int top, int width, int height, Rgb color, float opacity) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) blend(x, y, color, opacity);
}

void Canvas::fillEllipse(float centerX, float centerY, float radiusX, float radiusY, Rgb color,
                         float opacity) {
  // The bounding box is widened by one pixel on each side so that the soft rim fits inside it.
  for (int y = int(centerY - radiusY) - 1; y <= int(centerY + radiusY) + 1; ++y) {
    for (int x = int(centerX - radiusX) - 1; x <= int(centerX + radiusX) + 1; ++x) {
      const float dx = (float(x) + 0.5f - centerX) / radiusX, dy = (float(y) + 0.5f - centerY) / radiusY;
      // Distance past the edge in pixels, roughly: a one-pixel soft rim.
      const float outside = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(radiusX, radiusY);
      // Inside the edge, outside is negative and the opacity stays whole. With radius 10 at
      // normalised distance 1.05, outside is 0.5, so the pixel gets half the opacity.
      if (outside < 1.0f) blend(x, y, color, opacity * std::min(1.0f, 1.0f - outside));
    }
  }
}

void Canvas::glow(float centerX, float centerY, float radius, Rgb color, float strength) {
  for (int y = int(centerY - radius); y <= int(centerY + radius); ++y) {
    for (int x = int(centerX - radius); x <= int(centerX + radius); ++x) {
      const float distance = std::hypot(float(x) - centerX, float(y) - centerY) / radius;
      // Falloff is quadratic: halfway to the radius, the glow blends at a quarter of its strength.
      if (distance < 1.0f) blend(x, y, color, strength * (1.0f - distance) * (1.0f - distance));
    }
  }
}

void Canvas::line(float x0, float y0, float x1, float y1, Rgb color, float opacity) {
  // One sample per pixel of the longer extent, plus both ends. The coordinates are truncated, not
  // rounded.
  const int steps = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    blend(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), color, opacity);
  }
}

void Canvas::text(int x, int y, std::string_view utf8, Rgb color, int scale) {
  const Rgb shadow{10, 10, 30};
  for (int pass = 0; pass < 2; ++pass) {  // the outline first, the letters over it
    int penX = x;
    for (const Glyph& glyph : glyphsOf(utf8)) {
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (int gx = 0; gx < glyph.width; ++gx) {
          if (!glyph.pixel(gx, gy)) continue;
          const int left = penX + gx * scale, top = y + gy * scale;
          if (pass == 0)
            fillRect(left - 1, top - 1, scale + 2, scale + 2, shadow);
          else
            fillRect(left, top, scale, scale, color);
        }
      }
      penX += glyph.width * scale;
    }
  }
}

int Canvas::textWidth(std::string_view utf8, int scale) {
  int width = 0;
  for (const Glyph& glyph : glyphsOf(utf8)) width += glyph.width * scale;
  return width;
}

tools::BmpPicture ditherToStoryPalette(const Canvas& canvas) {
  return ditherToStoryPalette(canvas, {}, 0);
}

tools::BmpPicture ditherToStoryPalette(const Canvas& canvas, const std::vector<bool>& holes,
                                       uint8_t holeIndex) {
  tools::BmpPicture picture;
  picture.width = canvas.width();
  picture.height = canvas.height();
  picture.colors = storyPalette();
  picture.indices.reserve(size_t(picture.width) * size_t(picture.height));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const size_t at = picture.indices.size();
      // Holes are read in row-major order, matching the indices. A holes vector shorter than the
      // picture leaves the remaining pixels dithered; a hole pixel takes holeIndex whatever the
      // canvas colour there.
      if (at < holes.size() && holes[at]) {
        picture.indices.push_back(holeIndex);
        continue;
      }
      const Rgb c = canvas.at(x, y);
      const float dither = threshold(x, y);
      picture.indices.push_back(
          cubeColor(cubeLevel(c.red, dither), cubeLevel(c.green, dither), cubeLevel(c.blue, dither)));
    }
  }
  return picture;
}

std::vector<uint8_t> ditherToSixteenColors(const Canvas& canvas) {
  const std::vector<tools::BmpColor> palette = storyPalette();
  std::vector<uint8_t> indices;
  indices.reserve(size_t(canvas.width()) * size_t(canvas.height()));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      // Nudge the colour by the dither threshold, then take the nearest of 16.
      const float nudge = (threshold(x, y) - 0.5f) * 96.0f;
      const Rgb c = canvas.at(x, y);
      int best = 0;
      float bestDistance = 1e30f;
      for (int i = 0; i < 16; ++i) {
        const float dr = c.red + nudge - palette[size_t(i)].red;
        const float dg = c.green + nudge - palette[size_t(i)].green;
        const float db = c.blue + nudge - palette[size_t(i)].blue;
        const float distance = dr * dr + dg * dg + db * db;
        // The comparison is strict, so on a tie the lower palette index wins.
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      indices.push_back(uint8_t(best));
    }
  }
  return indices;
}

}  // namespace rk::demo
