// The window's scale: a resized window snaps to the nearest whole scale that fits.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_display.hpp"

namespace rk {
namespace {

TEST(WindowSettings, NearestScale) {
  struct Case {
    int width, height, largest, expected;
  };
  const Case cases[] = {
      {640, 480, 3, 1}, {1280, 960, 3, 2}, {900, 650, 3, 1}, {1000, 800, 3, 2},
      {1280, 480, 3, 2}, {3000, 2000, 3, 3}, {100, 100, 3, 1}, {2000, 2000, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearestScale(c.width, c.height, 640, 480, c.largest), c.expected)
        << c.width << " x " << c.height << " up to " << c.largest;
}

}  // namespace
}  // namespace rk
