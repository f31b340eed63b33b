#include "shell/display.hpp"

#include <memory>

#include "engine/context.hpp"
#include "graphics/layer.hpp"

namespace rk {
namespace {

// The twenty static colours of the 256-colour desktop: entries 0-9 and 246-255.
constexpr RgbQuad kStaticLow[10] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {240, 202, 166, 0},
};
constexpr RgbQuad kStaticHigh[10] = {
    {240, 251, 255, 0}, {164, 160, 160, 0}, {128, 128, 128, 0}, {0, 0, 255, 0},
    {0, 255, 0, 0},     {0, 255, 255, 0},   {255, 0, 0, 0},     {255, 0, 255, 0},
    {255, 255, 0, 0},   {255, 255, 255, 0},
};
constexpr uint8_t kPaletteReserved = 0x01;

}  // namespace

int setUpDisplay(EngineContext& context) {
  // On a true-colour display there is no system palette to clear, and
  // nothing to keep topmost while it would be cleared: those steps fall away.
  context.screenSurface = std::make_unique<BackBuffer>();
  BackBuffer& surface = *context.screenSurface;
  for (int i = 0; i < 10; ++i) {
    surface.colorTable[i] = kStaticLow[i];
    surface.colorTable[246 + i] = kStaticHigh[i];
  }
  surface.markColorTableChanged();
  context.backDc = &surface;
  context.windowDc = RgbView{context.window->windowPixels(), kScreenWidth, kScreenHeight};

  LogicalPalette start;
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = surface.colorTable[i];
    const bool isStatic = i < 10 || i >= 246;
    start.entries[i] = {q.red, q.green, q.blue, uint8_t(isStatic ? 0 : kPaletteReserved)};
  }
  context.palette = start;

  context.textSpeed = 20;
  context.quitRequested = 0;
  context.loadRequested = 0;
  context.clickWaitActive = 0;
  context.window->setCursor(Cursor::Arrow);
  return 1;
}

void paintWindow(EngineContext& context) { PresentScreen(context); }

int realizeScreenPalette(EngineContext&) {
  // The window shows true colour converted at every copy: realising the
  // palette changes no entry, so no repaint follows.
  return 1;
}

void releaseDisplay(EngineContext& context) {
  context.palette = LogicalPalette{};
  context.windowDc = RgbView{};
  context.backDc = nullptr;
  context.screenSurface.reset();
}

}  // namespace rk
