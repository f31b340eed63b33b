#include "graphics/layer.hpp"

#include "graphics/blit.hpp"
#include "graphics/compatible_bitmap.hpp"
#include "graphics/dib.hpp"
#include "resources/messages.hpp"

namespace rk {

Layer::Layer(Display& context) : engine(&context) {}

Layer::~Layer() {
  if (isCreated && isShown) Hide(*engine);
}

void Layer::Load(Display& context, int newX, int newY, const char* name) {
  if (isCreated) {
    imageBitmap = RgbImage{};
    underBitmap = RgbImage{};
  }
  getinformation(context, name, &width, &height);  // on failure the old size stays
  x = newX;
  y = newY;
  imageBitmap = createCompatibleBitmap(width, height);
  underBitmap = createCompatibleBitmap(width, height);
  // A size we cannot hold is this machine's way of running out of drawing
  // resources: tell the player as the old engine did, and go on undrawn.
  if (width > 0 && height > 0 && !compatibleBitmapFits(width, height))
    showMessage(context, kMsgNoScreenDc, kMbIconExclamation);
  chr_load(context, DrawTarget::of(imageBitmap.view()), name);
  isCreated = 1;
}

int Layer::Show(Display& context) {
  if (!isCreated) showMessage(context, kMsgWindowFileMissing, kMbIconExclamation);
  if (isShown) return 0;
  if (context.displayAlive()) {
    // What is covered comes from the window as last presented, not from the
    // back buffer: unpresented drawing there is not kept.
    copyRect(DrawTarget::of(underBitmap.view()), 0, 0, DrawTarget::of(context.windowDc), x, y,
             width, height);
    copyRect(DrawTarget::of(context.backDc), x, y, DrawTarget::of(imageBitmap.view()), 0, 0,
             imageBitmap.width, imageBitmap.height);
    Present(context);
  }
  isShown = 1;
  return 1;
}

int Layer::Hide(Display& context) {
  if (!isCreated) showMessage(context, kMsgWindowFileMissing, kMbIconExclamation);
  if (!isShown) return 0;
  if (context.displayAlive()) {
    copyRect(DrawTarget::of(imageBitmap.view()), 0, 0, DrawTarget::of(context.backDc), x, y,
             width, height);
    copyRect(DrawTarget::of(context.backDc), x, y, DrawTarget::of(underBitmap.view()), 0, 0,
             underBitmap.width, underBitmap.height);
    Present(context);
  }
  isShown = 0;
  return 1;
}

void Layer::Cls(Display& context, int fillX, int fillY, int fillWidth, int fillHeight) {
  if (!isShown) showMessage(context, kMsgClsNotActive, kMbIconExclamation);
  FillRect(DrawTarget::of(context.backDc), fillX, fillY, fillWidth, fillHeight, 0);
  Present(context);
}

void Layer::Present(Display& context) { presentRect(context, x, y, width, height); }

void Layer::FillRect(DrawTarget target, int fillX, int fillY, int fillWidth, int fillHeight,
                     ColorRef color) {
  fillRect(target, fillX, fillY, fillWidth, fillHeight, color);
}

}  // namespace rk
