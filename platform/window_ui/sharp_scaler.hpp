// Scales the picture to a size that is not a whole multiple of it, keeping
// its pixels crisp: each pixel is first repeated by the whole factor below
// the scale (nearest neighbour), and only that picture's last step to the
// target size is smoothed (bilinear). Pixel edges blur by at most one
// target pixel and every picture pixel keeps nearly the same width.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_ui/desktop_canvas.hpp"

namespace rk::desktop {

class SharpScaler {
 public:
  // From a sourceWidth x sourceHeight picture to targetWidth x targetHeight.
  SharpScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

  int targetWidth() const { return int(columns_.size()); }
  int targetHeight() const { return int(rows_.size()); }

  // The target pixels that depend on the source rectangle changed.
  Rect targetArea(const Rect& changed) const;
  // Writes those pixels (0x00RRGGBB) into target, whose rows are targetPitch pixels apart.
  Rect scale(const uint32_t* source, const Rect& changed, uint32_t* target, int targetPitch) const;

 private:
  // A target pixel blends two neighbouring source pixels along an axis.
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;  // of second, out of 256
  };
  static std::vector<Tap> taps(int source, int target);
  // The target range [begin, end) whose taps touch source range [first, last].
  static void targetRange(const std::vector<Tap>& taps, int first, int last, int& begin, int& end);

  int sourceWidth_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

}  // namespace rk::desktop
