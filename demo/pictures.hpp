// The demo story's pictures, each painted from shapes and gradients and
// dithered onto the story's palette.
#pragma once

#include "tools/common/bmp_writer.hpp"
#include "tools/common/mag_writer.hpp"

namespace rk::demo {

enum class Lantern { Red = 1, Blue = 2, Gold = 3 };  // also the event picture numbers

// 640 x 465 MAG, 256 colours: the title.
tools::MagPicture titlePicture();
// 640 x 400 MAG, 16 colours: the night sky seen from home.
tools::MagPicture nightSkyPicture();
// 640 x 720, taller than the screen: the hill with the shop in the rain, or
// the same hill under a clear night sky with no shop on it.
tools::BmpPicture hillPicture(bool rainyWithShop);
// 640 x 465: inside the lantern shop.
tools::BmpPicture shopPicture();
// 960 x 465, wider than the screen: the way home, down the lane or along the river.
tools::BmpPicture wayHomePicture(bool byTheRiver);
// 640 x 465: the lantern that chose the guest, close up.
tools::BmpPicture lanternEventPicture(Lantern lantern);
// Overlays, index 4 where the picture underneath shows through.
tools::BmpPicture shopkeeperOverlay();  // 168 x 232
tools::BmpPicture lanternOverlay(Lantern lantern);  // 56 x 80
// 640 x 465: the staff picture.
tools::BmpPicture staffPicture();

}  // namespace rk::demo
