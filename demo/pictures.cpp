/*
 * Paints each picture of the demo story on a Canvas from gradients, ellipses, rectangles, lines
 * and glows, then dithers the result onto the story palette. Scene functions share helpers for
 * seeded rain and stars, the paper lantern and the shop house, so repeated elements match across
 * pictures. Scatter is built afresh on each call, so a given seed always yields the same scatter.
 * Overlays keep a mask of covered pixels and turn the rest into holes. MAG pictures copy a
 * dithered BMP's size, colours and indices, except the night sky, which is dithered to the first
 * sixteen colours.
 */
#include "demo/pictures.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "demo/canvas.hpp"
#include "demo/story_palette.hpp"

namespace rk::demo {
namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 465;
// The index given to overlay pixels that no shape covered; it is passed along with the hole mask.
constexpr uint8_t kOverlayHole = 4;

const Rgb kNight{12, 14, 40}, kDusk{70, 50, 110}, kRainGrey{90, 96, 120};
const Rgb kWarm{255, 190, 90}, kPaper{255, 236, 200}, kWood{96, 56, 30};

// A small fixed sequence of pseudo-random numbers, so every build draws the
// same rain and stars.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  float next() {  // 0 to 1
    // A linear congruential step that wraps modulo 2^32 through uint32_t. The top 24 bits are kept
    // because they fit a float exactly, so the result stays below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 24);
  }

 private:
  uint32_t state_;
};

Rgb lanternColor(Lantern lantern) {
  switch (lantern) {
    case Lantern::Red: return {255, 90, 60};
    case Lantern::Blue: return {90, 170, 255};
    case Lantern::Gold: return {255, 215, 80};
  }
  // Values outside the three enumerators, such as an integer cast to Lantern, fall through to the
  // warm default.
  return kWarm;
}

// Each drop takes three draws in order (x, y, then length), so the same seed and count redraw
// identical rain. A drop is 8 to 22 pixels long and slants left by a quarter of its length.
void rain(Canvas& canvas, uint32_t seed, int drops) {
  Scatter scatter(seed);
  for (int i = 0; i < drops; ++i) {
    const float x = scatter.next() * float(canvas.width()), y = scatter.next() * float(canvas.height());
    const float length = 8 + scatter.next() * 14;
    canvas.line(x, y, x - length * 0.25f, y + length, {170, 180, 220}, 0.55f);
  }
}

// Stars fall in rows 0 to bottom - 1, so they stay above a horizon, with an opacity from 0.5 to 1.
void stars(Canvas& canvas, uint32_t seed, int count, int bottom) {
  Scatter scatter(seed);
  for (int i = 0; i < count; ++i) {
    const int x = int(scatter.next() * float(canvas.width())), y = int(scatter.next() * float(bottom));
    canvas.blend(x, y, {255, 255, 230}, 0.5f + scatter.next() * 0.5f);
  }
}

// A paper lantern: a glowing body with dark ribs, a cap and a foot.
void paperLantern(Canvas& canvas, float x, float y, float size, Rgb color) {
  // Drawn back to front: the glow first, then the cap, whose lower part the body covers, because
  // the cap reaches down to 0.95 * size above the centre while the body's top is at 1.0 * size.
  canvas.glow(x, y, size * 2.6f, color, 0.55f);
  canvas.fillRect(int(x - size * 0.4f), int(y - size * 1.25f), int(size * 0.8f), int(size * 0.3f), {40, 24, 16});
  canvas.fillEllipse(x, y, size * 0.8f, size, mix(color, kPaper, 0.35f));
  for (int rib = -2; rib <= 2; ++rib) {
    const float ribY = y + float(rib) * size * 0.35f;
    // Rib ends lie on the body's ellipse. For rib ±2 the offset is 0.7 of the vertical radius, so
    // the half width is 0.8 * size * sqrt(1 - 0.49), about 0.57 * size.
    const float halfWidth = size * 0.8f * std::sqrt(std::max(0.0f, 1.0f - std::pow(float(rib) * 0.35f, 2.0f)));
    canvas.line(x - halfWidth, ribY, x + halfWidth, ribY, mix(color, {60, 30, 20}, 0.6f), 0.7f);
  }
  canvas.fillEllipse(x, y, size * 0.3f, size * 0.4f, {255, 250, 230}, 0.6f);
  canvas.fillRect(int(x - size * 0.35f), int(y + size * 0.95f), int(size * 0.7f), int(size * 0.25f), {40, 24, 16});
}

void centredText(Canvas& canvas, int y, const std::string& utf8, Rgb color, int scale) {
  // The left edge is half the leftover width, truncated; text wider than the canvas gets a
  // negative x.
  canvas.text((canvas.width() - Canvas::textWidth(utf8, scale)) / 2, y, utf8, color, scale);
}

// The little shop: a dark wooden house with a warm window and a sign.
void shopHouse(Canvas& canvas, int left, int base) {
  canvas.glow(float(left + 70), float(base - 60), 150, kWarm, 0.35f);
  canvas.fillRect(left, base - 110, 140, 110, {52, 34, 28});
  // Each roof layer is 10 high but rises only 9, overlapping the one below by a pixel, and is 10
  // narrower on each side. It runs from 172 wide, overhanging 16, down to 92 wide at the top.
  for (int row = 0; row < 5; ++row)  // the roof, narrowing upwards
    canvas.fillRect(left - 16 + row * 10, base - 122 - row * 9, 172 - row * 20, 10, {36, 30, 44});
  canvas.fillRect(left + 22, base - 80, 44, 44, kWarm);
  // The bars sit 21 pixels into the 44-pixel pane, forming a cross.
  canvas.fillRect(left + 43, base - 80, 2, 44, kWood);
  canvas.fillRect(left + 22, base - 59, 44, 2, kWood);
  canvas.fillRect(left + 86, base - 70, 34, 70, {80, 50, 30});
  // Centred over the 34-wide door at left + 86, so the lantern hangs above the doorway.
  paperLantern(canvas, float(left + 103), float(base - 92), 9, {255, 120, 70});
}

tools::MagPicture toMag(const tools::BmpPicture& picture) {
  tools::MagPicture mag;
  mag.width = picture.width;
  mag.height = picture.height;
  mag.colors = picture.colors;
  mag.indices = picture.indices;
  return mag;
}

tools::BmpPicture overlay(const Canvas& canvas, const std::vector<bool>& solid) {
  // holes marks each pixel that no shape covered.
  std::vector<bool> holes(solid.size());
  for (size_t i = 0; i < solid.size(); ++i) holes[i] = !solid[i];
  return ditherToStoryPalette(canvas, holes, kOverlayHole);
}

}  // namespace

tools::MagPicture titlePicture() {
  Canvas canvas(kScreenWidth, kScreenHeight);
  canvas.verticalGradient({kNight, kDusk, {170, 90, 110}, {40, 30, 50}});
  rain(canvas, 7, 500);
  // The centre lies below the 465-pixel canvas, so only the top arc shows, from y 390.
  canvas.fillEllipse(320, 560, 520, 170, {20, 18, 30});  // the hill
  shopHouse(canvas, 250, 400);
  paperLantern(canvas, 120, 150, 26, lanternColor(Lantern::Red));
  paperLantern(canvas, 520, 120, 22, lanternColor(Lantern::Blue));
  paperLantern(canvas, 560, 250, 16, lanternColor(Lantern::Gold));
  // Text is drawn last so that no shape covers it.
  centredText(canvas, 60, "雨の日のランタン屋", kPaper, 3);
  centredText(canvas, 124, "A Lantern Shop on a Rainy Day", {230, 220, 255}, 1);
  return toMag(ditherToStoryPalette(canvas));
}

tools::MagPicture nightSkyPicture() {
  Canvas canvas(kScreenWidth, 400);
  canvas.verticalGradient({{0, 0, 40}, {20, 40, 120}, {60, 90, 160}});
  stars(canvas, 11, 260, 300);
  canvas.glow(470, 110, 120, {200, 220, 255}, 0.5f);
  canvas.fillEllipse(470, 110, 46, 46, {255, 255, 210});
  // A sky-coloured disc over the moon, shifted up and right, leaves a crescent.
  canvas.fillEllipse(490, 98, 40, 40, {30, 50, 130});  // a crescent
  for (int i = 0; i < 9; ++i)  // rooftops
    canvas.fillRect(i * 72 - 10, 320 - (i * 37 % 50), 70, 120, {10, 10, 20});
  canvas.fillRect(96, 300, 30, 20, kWarm);  // one lit window
  tools::MagPicture mag;
  mag.width = canvas.width();
  mag.height = canvas.height();
  mag.colors256 = false;
  mag.colors = storyPalette();
  // Keeping the first sixteen entries leaves the basic colours, matching the sixteen-colour
  // dither.
  mag.colors.resize(16);  // the basic colours
  mag.indices = ditherToSixteenColors(canvas);
  return mag;
}

tools::BmpPicture hillPicture(bool rainyWithShop) {
  Canvas canvas(kScreenWidth, 720);
  if (rainyWithShop) {
    canvas.verticalGradient({{30, 34, 70}, kRainGrey, {120, 100, 130}, {50, 40, 60}});
    rain(canvas, 3, 1400);
  } else {
    canvas.verticalGradient({{0, 4, 40}, {20, 40, 110}, {90, 110, 170}, {40, 40, 70}});
    stars(canvas, 5, 400, 420);
    canvas.fillEllipse(160, 140, 30, 30, {255, 255, 210});
  }
  // Both hills are centred below the 720-pixel canvas, with tops at y 570 and 610. The lighter
  // front hill therefore shows as a band below the darker one.
  canvas.fillEllipse(300, 900, 640, 330, {28, 40, 36});  // the hill
  canvas.fillEllipse(300, 940, 600, 330, {40, 56, 44});
  // Fourteen flat stones step 9 pixels down from y 600, swaying by up to 40 pixels and widening by
  // 3 each.
  for (int step = 0; step < 14; ++step)  // the path winding down
    canvas.fillEllipse(330 + 40 * std::sin(float(step) * 0.7f), 600 + float(step) * 9, 26 + float(step) * 3, 6,
                       {110, 100, 90}, 0.8f);
  // Base 585 lies a little below the back hill's edge, which is about 570 to 574 across the
  // house's width, so the house meets the slope without a gap.
  if (rainyWithShop) shopHouse(canvas, 260, 585);
  return ditherToStoryPalette(canvas);
}

tools::BmpPicture shopPicture() {
  Canvas canvas(kScreenWidth, kScreenHeight);
  canvas.verticalGradient({{60, 34, 22}, {110, 66, 36}, {70, 40, 24}});
  for (int shelf = 0; shelf < 3; ++shelf) canvas.fillRect(0, 130 + shelf * 100, kScreenWidth, 10, {50, 28, 16});
  const Rgb colors[] = {lanternColor(Lantern::Red), lanternColor(Lantern::Blue), lanternColor(Lantern::Gold),
                        {160, 255, 140}, {230, 140, 255}};
  for (int shelf = 0; shelf < 3; ++shelf)
    for (int i = 0; i < 7; ++i)
      paperLantern(canvas, float(40 + i * 92 + shelf * 23 % 40), float(100 + shelf * 100), 14 + float((i + shelf) % 3) * 3,
                   colors[(i * 3 + shelf) % 5]);
  canvas.fillRect(0, 380, kScreenWidth, 85, {80, 46, 24});  // the counter
  canvas.fillRect(0, 380, kScreenWidth, 6, {140, 90, 50});
  canvas.fillEllipse(210, 372, 14, 10, {220, 200, 120});  // the little bell
  return ditherToStoryPalette(canvas);
}

tools::BmpPicture wayHomePicture(bool byTheRiver) {
  constexpr int kWidth = 960;
  Canvas canvas(kWidth, kScreenHeight);
  canvas.verticalGradient({{10, 12, 40}, {50, 60, 110}, {30, 30, 50}});
  // Each variant uses its own seed, so the two skies differ.
  stars(canvas, byTheRiver ? 17 : 13, 200, 180);
  if (byTheRiver) {
    canvas.fillRect(0, 300, kWidth, 165, {20, 40, 80});  // the river
    for (int i = 0; i < 40; ++i)  // ripples catching the sky
      canvas.line(float(i * 53 % kWidth), float(320 + i * 29 % 140), float(i * 53 % kWidth + 40),
                  float(320 + i * 29 % 140), {120, 150, 220}, 0.6f);
    for (int tree = 0; tree < 8; ++tree)
      canvas.fillEllipse(float(60 + tree * 120), 250, 50, 70, {16, 36, 30});
    // Drawn after the trees and over the river's top edge, hiding the trees' lower parts.
    canvas.fillRect(0, 280, kWidth, 22, {90, 80, 70});  // the embankment path
  } else {
    for (int house = 0; house < 10; ++house) {
      // Tops vary from 150 to 209, and every house reaches down to y 320.
      const int left = house * 100, top = 150 + (house * 47 % 60);
      canvas.fillRect(left, top, 92, 320 - top, {40, 32, 40});
      // The houses numbered 1, 4 and 7 have no lit window.
      if (house % 3 != 1) canvas.fillRect(left + 30, top + 40, 26, 22, kWarm, 0.8f);
    }
  }
  if (!byTheRiver) {
    canvas.fillRect(0, 320, kWidth, 145, {60, 60, 70});  // wet stones
    for (int row = 0; row < 8; ++row)
      for (int stone = 0; stone < 24; ++stone)
        canvas.fillRect(stone * 42 + (row % 2) * 21, 326 + row * 18, 38, 14, {80, 80, 96}, 0.8f);
    for (int puddle = 0; puddle < 6; ++puddle)
      canvas.fillEllipse(float(80 + puddle * 160), float(400 + puddle % 3 * 20), 46, 8, {140, 150, 200}, 0.5f);
  }
  return ditherToStoryPalette(canvas);
}

tools::BmpPicture lanternEventPicture(Lantern lantern) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  const Rgb color = lanternColor(lantern);
  // Only the middle of the gradient is tinted, a quarter of the way toward the lantern's colour.
  canvas.verticalGradient({{10, 8, 20}, mix({10, 8, 20}, color, 0.25f), {10, 8, 20}});
  canvas.glow(320, 220, 300, color, 0.6f);
  if (lantern == Lantern::Red) {
    paperLantern(canvas, 320, 220, 110, color);
  } else if (lantern == Lantern::Blue) {  // a fish: body, tail, eye
    canvas.fillEllipse(300, 220, 160, 90, mix(color, kPaper, 0.3f));
    canvas.fillEllipse(480, 220, 60, 80, mix(color, kPaper, 0.1f));
    canvas.fillEllipse(220, 200, 14, 14, {20, 30, 60});
    for (int scale = 0; scale < 5; ++scale)
      canvas.line(float(260 + scale * 40), 150, float(260 + scale * 40), 290, mix(color, {20, 30, 60}, 0.5f), 0.5f);
  } else {  // a five-pointed star
    // This box encloses the largest radius, 180, around (320, 235).
    for (int y = 40; y < 420; ++y) {
      for (int x = 140; x < 500; ++x) {
        const float dx = float(x) - 320, dy = float(y) - 235;
        // Radius of the star's outline at this angle: a triangle wave over
        // the five points gives straight-ish edges between tip and notch.
        const float turn = (std::atan2(dy, dx) + 1.5708f) * 5 / 6.2832f;
        const float tip = std::abs(turn - std::round(turn)) * 2;  // 0 at a tip, 1 at a notch
        // The radius runs from 180 at a tip to 70 at a notch. The 0.7 power makes the outline fall
        // away from each tip faster than a straight line would.
        const float radius = std::hypot(dx, dy), star = 180 - 110 * std::pow(tip, 0.7f);
        // The fill lightens toward the centre: 40% paper at the middle, none at the edge.
        if (radius < star) canvas.blend(x, y, mix(color, kPaper, 0.4f * (1 - radius / star)));
      }
    }
  }
  return ditherToStoryPalette(canvas);
}

tools::BmpPicture shopkeeperOverlay() {
  constexpr int kWidth = 168, kHeight = 232;
  Canvas canvas(kWidth, kHeight);
  std::vector<bool> solid(size_t(kWidth * kHeight));
  // Each shape paints its ellipse and also marks it in solid, testing pixel centres. A pixel stays
  // solid when a later shape paints over it.
  const auto shape = [&](float cx, float cy, float rx, float ry, Rgb color) {
    canvas.fillEllipse(cx, cy, rx, ry, color);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
        if (dx * dx + dy * dy <= 1) solid[size_t(y * kWidth + x)] = true;
      }
  };
  // Later shapes paint over earlier ones: the beard covers the lower face and the hair covers its
  // top.
  shape(84, 200, 80, 110, {70, 80, 120});   // robe
  shape(84, 70, 44, 50, {240, 200, 170});   // face
  shape(84, 116, 40, 44, {245, 245, 245});  // beard
  shape(84, 36, 46, 22, {230, 230, 230});   // hair
  // The eyes lie inside the face, which is already marked solid, so they are only painted.
  canvas.fillEllipse(68, 70, 4, 3, {40, 30, 30});
  canvas.fillEllipse(100, 70, 4, 3, {40, 30, 30});
  return overlay(canvas, solid);
}

tools::BmpPicture lanternOverlay(Lantern lantern) {
  constexpr int kWidth = 56, kHeight = 80;
  Canvas canvas(kWidth, kHeight);
  paperLantern(canvas, 28, 44, 20, lanternColor(lantern));
  std::vector<bool> solid(size_t(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The solid ellipse, 22 by 30, is larger than the body's 16 by 20, so the cap and foot (y 19
      // to 68) fall inside it. The glow outside it becomes holes.
      const float dx = (float(x) - 28) / 22, dy = (float(y) - 44) / 30;
      // A narrow column above y 20 is kept solid for the string painted below.
      solid[size_t(y * kWidth + x)] = dx * dx + dy * dy <= 1 || (std::abs(x - 28) < 2 && y < 20);
    }
  canvas.fillRect(27, 0, 2, 20, {40, 24, 16});  // the handle's string
  return overlay(canvas, solid);
}

tools::BmpPicture staffPicture() {
  Canvas canvas(kScreenWidth, kScreenHeight);
  canvas.verticalGradient({{0, 0, 0}, {20, 24, 60}, {0, 0, 0}});
  stars(canvas, 23, 150, kScreenHeight);
  centredText(canvas, 70, "雨の日のランタン屋", kPaper, 2);
  const char* lines[] = {"おはなし・え・おんがく", "Rinkaden demo story", "",
                         "えんじん", "Rinkaden", "", "Thank you for playing!"};
  // Lines sit 28 pixels apart from y 150, the seventh at 318, leaving room for the lantern at 390.
  int y = 150;
  for (const char* line : lines) {
    centredText(canvas, y, line, {220, 225, 255}, 1);
    y += 28;
  }
  paperLantern(canvas, 320, 390, 18, kWarm);
  return ditherToStoryPalette(canvas);
}

}  // namespace rk::demo
