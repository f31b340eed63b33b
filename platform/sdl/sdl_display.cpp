#include "platform/sdl/sdl_display.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/player_settings.hpp"
#include "platform/window_ui/changed_areas.hpp"
#include "platform/sdl/input_wait.hpp"
#include "platform/window_ui/pictures.hpp"
#include "platform/sdl/user_folders.hpp"
#include "platform/sdl/window_manager.hpp"

namespace rk {

namespace {

// Room for a window manager's title bar and borders when choosing the scale.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 40;
constexpr int kVideoTries = 5;
// A window manager sends many sizes while the player drags; the snap waits for the last.
constexpr uint64_t kResizeSettleMs = 300;
// Screens this size or smaller (handheld PCs) start full screen.
constexpr int kHandheldWidth = 1280;
constexpr int kHandheldHeight = 800;

desktop::SurfaceHandle surfaceOf(desktop::Picture& picture) {
  return desktop::SurfaceHandle(SDL_CreateRGBSurfaceWithFormatFrom(picture.argb.data(), picture.width, picture.height,
                                                                   32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888));
}

// The program has no log; a window that cannot open says why on stderr.
void reportFailure(const char* what) { std::fprintf(stderr, "rinkaden: %s: %s\n", what, SDL_GetError()); }

// The player may ask for SDL's accelerated renderer; the window surface is the default.
bool gpuRequested() {
  const char* gpu = std::getenv("RINKADEN_GPU");
  return gpu && *gpu && std::string(gpu) != "0";
}

void setHints(bool gpu) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The close box asks the program; it does not end it behind the engine's back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click that brings the window forward counts as a click, as on the old desktop.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Unless asked otherwise, the window surface stays a plain one: SDL would
  // otherwise back it with an OpenGL renderer (and its threads and megabytes).
  if (!gpu) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

// RINKADEN_SCALE as given, or null when unset or empty.
const char* scaleVariable() {
  const char* text = std::getenv("RINKADEN_SCALE");
  return text && *text ? text : nullptr;
}

// The player's remembered settings; an unreadable file gives the defaults.
PlayerSettings rememberedSettings() {
  std::string warning;
  const PlayerSettings remembered = loadPlayerSettings(desktop::configHome(), &warning).value_or(PlayerSettings{});
  if (!warning.empty()) std::fprintf(stderr, "rinkaden: %s; using the defaults\n", warning.c_str());
  return remembered;
}

bool fitRequested() {
  const char* text = std::getenv("RINKADEN_SCALE");
  return text && std::string(text) == "fit";
}

// RINKADEN_SCALE: a whole scale, or 0 (the largest that fits) when unset, 0,
// "fit" (the largest size, not only whole scales) or unreadable.
int requestedScale() {
  const char* text = std::getenv("RINKADEN_SCALE");
  if (!text || !*text || fitRequested()) return 0;
  char* end = nullptr;
  const long scale = std::strtol(text, &end, 10);
  if (*end != '\0' || scale < 0) {
    std::fprintf(stderr, "rinkaden: RINKADEN_SCALE=%s is not a whole scale; using the largest that fits\n", text);
    return 0;
  }
  return int(std::min(scale, 1000L));  // far past any screen; no overflow when multiplied
}

// The display under the mouse pointer, else the first.
int pointerDisplay() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const SDL_Point pointer{x, y};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) return i;
  }
  return 0;
}

int floorDivide(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

}  // namespace

// The display the window opens on: its desktop mode, bounds and usable area.
struct SdlDisplay::Screen {
  int displayIndex = 0;
  SDL_DisplayMode mode{};
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_Rect usable{0, 0, 0, 0};
};

// What is unknown of the display is taken from what is known, else from the picture's size.
SdlDisplay::Screen SdlDisplay::screenOf(int displayIndex) const {
  Screen screen;
  screen.displayIndex = displayIndex;
  if (SDL_GetDesktopDisplayMode(displayIndex, &screen.mode) != 0) {
    screen.mode.w = pictureWidth_;
    screen.mode.h = pictureHeight_;
  }
  if (SDL_GetDisplayBounds(displayIndex, &screen.bounds) != 0)
    screen.bounds = SDL_Rect{0, 0, screen.mode.w, screen.mode.h};
  if (SDL_GetDisplayUsableBounds(displayIndex, &screen.usable) != 0) screen.usable = screen.bounds;
  return screen;
}

WindowPlacement placeWindow(int screenWidth, int screenHeight, int usableWidth, int usableHeight, int pictureWidth,
                            int pictureHeight, int requestedScale) {
  WindowPlacement placement;
  placement.borderless = screenWidth <= 640 || screenHeight <= 480;
  const int roomWidth = usableWidth - (placement.borderless ? 0 : kDecorationWidth);
  const int roomHeight = usableHeight - (placement.borderless ? 0 : kDecorationHeight);
  placement.scale = std::max(1, std::min(roomWidth / pictureWidth, roomHeight / pictureHeight));
  if (requestedScale > placement.scale) {
    placement.refused = true;
  } else if (requestedScale > 0) {
    placement.scale = requestedScale;
  }
  // Centred on the whole screen; C++ division truncates towards zero, so a
  // window taller than the screen sticks out evenly, rounded towards zero.
  placement.x = (screenWidth - pictureWidth * placement.scale) / 2;
  placement.y = (screenHeight - pictureHeight * placement.scale) / 2;
  return placement;
}

PresentedArea presentedArea(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, bool fillWanted,
                            bool fitAlways) {
  PresentedArea area;
  area.scale = std::max(1, std::min(outputWidth / pictureWidth, outputHeight / pictureHeight));
  area.width = pictureWidth * area.scale;
  area.height = pictureHeight * area.scale;
  const double fit = std::min(double(outputWidth) / pictureWidth, double(outputHeight) / pictureHeight);
  const int fitWidth = std::min(outputWidth, int(std::lround(pictureWidth * fit)));
  const int fitHeight = std::min(outputHeight, int(std::lround(pictureHeight * fit)));
  const bool muchUnused = (outputHeight - area.height) * 4 > outputHeight;
  if ((fitAlways || (fillWanted && muchUnused)) && fitWidth >= pictureWidth && fitHeight >= pictureHeight &&
      (fitWidth != area.width || fitHeight != area.height)) {
    area.width = fitWidth;
    area.height = fitHeight;
    area.fitted = true;
  }
  area.x = (outputWidth - area.width) / 2;
  area.y = (outputHeight - area.height) / 2;
  return area;
}

int nearestScale(int width, int height, int pictureWidth, int pictureHeight, int largest) {
  // The mean of the two ratios, rounded: a drag along one edge counts as much as along both.
  const double ratio = (double(width) / pictureWidth + double(height) / pictureHeight) / 2;
  return std::clamp(int(ratio + 0.5), 1, std::max(1, largest));
}

SdlDisplay::SdlDisplay(int pictureWidth, int pictureHeight)
    : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {}

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(const std::string& title) {
  const bool gpu = gpuRequested();
  setHints(gpu);
  if (!startVideo()) return false;
  // The window opens on the display the player is at: the one with the pointer.
  const Screen screen = screenOf(pointerDisplay());
  const PlayerSettings remembered = rememberedSettings();
  const bool scaleFromEnvironment = scaleVariable() != nullptr;
  chooseScale(screen, remembered, scaleFromEnvironment);
  if (!createWindow(title, screen)) {
    close();
    return false;
  }
  // Full screen goes through the same way as F11, so it works without a window manager too.
  // A handheld's small screen starts full screen, as its games do, until the player chooses.
  const bool handheld = screen.mode.w <= kHandheldWidth && screen.mode.h <= kHandheldHeight;
  // It happens once the window is shown: a hidden window keeps where it was asked to map.
  const bool sizeRemembered = remembered.scaleFor(screen.mode.w, screen.mode.h) != 0;
  startFullScreen_ = remembered.fullScreen || (!sizeRemembered && handheld && !scaleFromEnvironment);
  if (gpu ? !openRenderer() : !openSurface()) {
    close();
    return false;
  }
  setIconAndCursors();
  // Keys only drive the menu and the boxes: no input method.
  SDL_StopTextInput();
  inputDescriptor_ = desktop::inputDescriptor(window_.get());
  return true;
}

bool SdlDisplay::startVideo() {
  // An X server can turn away a connection made just after another one
  // closed (Xvfb does, now and then): a few tries before giving up.
  int tries = 0;
  while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (++tries == kVideoTries) {
      reportFailure("no video");
      return false;
    }
    SDL_Delay(50);
  }
  videoStarted_ = true;
  return true;
}

void SdlDisplay::chooseScale(const Screen& screen, const PlayerSettings& remembered, bool scaleFromEnvironment) {
  fitAlways_ = fitRequested();
  const int width = screen.mode.w, height = screen.mode.h;
  // The scale chosen on this screen; on a screen not seen before, the largest that fits.
  const int requested = scaleFromEnvironment ? requestedScale() : remembered.scaleFor(width, height);
  placement_ = placeWindow(width, height, screen.usable.w, screen.usable.h, pictureWidth_, pictureHeight_, requested);
  if (placement_.refused) {
    const std::string asked = scaleFromEnvironment ? std::string("RINKADEN_SCALE=") + scaleVariable()
                                                   : "the remembered scale " + std::to_string(requested);
    std::fprintf(stderr, "rinkaden: %s does not fit the %d x %d screen; using %d\n", asked.c_str(), screen.usable.w,
                 screen.usable.h, placement_.scale);
  }
  scale_ = placement_.scale;
}

bool SdlDisplay::createWindow(const std::string& title, const Screen& screen) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!placement_.borderless) flags |= SDL_WINDOW_RESIZABLE;
  int x = int(SDL_WINDOWPOS_CENTERED_DISPLAY(screen.displayIndex)), y = x;
  if (placement_.borderless) {
    flags |= SDL_WINDOW_BORDERLESS;
    x = screen.bounds.x + placement_.x;
    y = screen.bounds.y + placement_.y;
  }
  int width = pictureWidth_ * placement_.scale, height = pictureHeight_ * placement_.scale;
  if (fitAlways_) fittedWindowSize(width, height);
  window_.reset(SDL_CreateWindow(title.c_str(), x, y, width, height, flags));
  if (!window_) {
    reportFailure("no window");
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), pictureWidth_, pictureHeight_);
  return true;
}

bool SdlDisplay::openRenderer() {
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (renderer_.get()) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     pictureWidth_, pictureHeight_));
  }
  if (!texture_) {
    reportFailure("no renderer");
    return false;
  }
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  return true;
}

bool SdlDisplay::openSurface() {
  if (!SDL_GetWindowSurface(window_.get())) {
    reportFailure("no window surface");
    return false;
  }
  shown_.assign(size_t(pictureWidth_) * size_t(pictureHeight_), 0);
  shownSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(shown_.data(), pictureWidth_, pictureHeight_, 32,
                                                         pictureWidth_ * 4, SDL_PIXELFORMAT_RGB888));
  if (!shownSurface_) {
    reportFailure("no picture surface");
    return false;
  }
  return true;
}

void SdlDisplay::setIconAndCursors() {
  desktop::Picture icon = desktop::windowIcon();
  if (const desktop::SurfaceHandle surface = surfaceOf(icon)) SDL_SetWindowIcon(window_.get(), surface.get());
  int hotX = 0, hotY = 0;
  desktop::Picture hourglass = desktop::waitCursorPicture(hotX, hotY);
  if (const desktop::SurfaceHandle surface = surfaceOf(hourglass))
    wait_.reset(SDL_CreateColorCursor(surface.get(), hotX, hotY));
  arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
}

void SdlDisplay::close() {
  // Each goes before what it was made on, the window last.
  shownSurface_.reset();
  fittedSurface_.reset();
  fittedTexture_.reset();
  scaler_.reset();
  windowSurface_ = nullptr;  // the window's own: it goes with the window
  wait_.reset();
  arrow_.reset();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  inputDescriptor_ = -1;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void SdlDisplay::show() {
  SDL_ShowWindow(window_.get());
  if (startFullScreen_) {
    startFullScreen_ = false;
    setFullScreen(true);
  }
  SDL_RaiseWindow(window_.get());
}

void SdlDisplay::outputSize(int& width, int& height) const {
  if (renderer_ && SDL_GetRendererOutputSize(renderer_.get(), &width, &height) == 0) return;
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
}

void SdlDisplay::raise() {
  if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_.get());
  SDL_RaiseWindow(window_.get());
}

PresentedArea SdlDisplay::viewport() const {
  int width = 0, height = 0;
  outputSize(width, height);
  // Full screen and a maximised window fill the screen; a window the player
  // sized keeps whole scales unless it was snapped to the fitted size.
  const bool fill = fullScreen() || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0;
  return presentedArea(width, height, pictureWidth_, pictureHeight_, fill, fitAlways_ || windowFitted_);
}

const uint32_t* SdlDisplay::fittedPicture(const PresentedArea& view, const uint32_t* pixels,
                                          const desktop::Rect& changed, desktop::Rect& area) {
  if (!scaler_ || scaler_->targetWidth() != view.width || scaler_->targetHeight() != view.height) {
    scaler_ = std::make_unique<desktop::SharpScaler>(pictureWidth_, pictureHeight_, view.width, view.height);
    fitted_.assign(size_t(view.width) * size_t(view.height), 0);
    fittedSurface_.reset();
    fittedTexture_.reset();
  }
  area = scaler_->scale(pixels, changed, fitted_.data(), view.width);
  return fitted_.data();
}

void SdlDisplay::present(const uint32_t* pixels) {
  if (renderer_.get()) {
    presentThroughRenderer(pixels);
  } else if (shownSurface_.get()) {
    presentThroughSurface(pixels);
  }
}

void SdlDisplay::presentThroughRenderer(const uint32_t* pixels) {
  const PresentedArea view = viewport();
  SDL_Texture* texture = texture_.get();
  if (view.fitted) {
    desktop::Rect area;
    const uint32_t* fitted = fittedPicture(view, pixels, desktop::Rect{0, 0, pictureWidth_, pictureHeight_}, area);
    if (!fittedTexture_)
      fittedTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                             view.width, view.height));
    if (fittedTexture_) {
      SDL_UpdateTexture(fittedTexture_.get(), nullptr, fitted, view.width * 4);
      texture = fittedTexture_.get();
    }
  }
  if (texture == texture_.get()) SDL_UpdateTexture(texture_.get(), nullptr, pixels, pictureWidth_ * 4);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture, nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

void SdlDisplay::presentThroughSurface(const uint32_t* pixels) {
  // The surface is made anew when the window's size changes (full screen).
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) return;
  std::vector<desktop::Rect> changes;
  const bool whole = wholeDue_ || surface != windowSurface_ || surface->w != windowSurfaceWidth_ ||
                     surface->h != windowSurfaceHeight_;
  if (whole) {
    windowSurface_ = surface;
    windowSurfaceWidth_ = surface->w;
    windowSurfaceHeight_ = surface->h;
    wholeDue_ = false;
    std::copy(pixels, pixels + shown_.size(), shown_.begin());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    changes.push_back(desktop::Rect{0, 0, pictureWidth_, pictureHeight_});
  } else {
    changes = desktop::takeChanges(pixels, shown_.data(), pictureWidth_, pictureHeight_);
    if (changes.empty()) return;
  }
  const PresentedArea view = viewport();
  std::vector<SDL_Rect> targets;
  targets.reserve(changes.size());
  for (const desktop::Rect& change : changes) {
    if (view.fitted) {
      desktop::Rect area;
      const uint32_t* fitted = fittedPicture(view, shown_.data(), change, area);
      if (!fittedSurface_)
        fittedSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(fitted), view.width,
                                                                view.height, 32, view.width * 4,
                                                                SDL_PIXELFORMAT_RGB888));
      if (!fittedSurface_) continue;
      SDL_Rect from{area.x, area.y, area.width, area.height};
      SDL_Rect to{view.x + area.x, view.y + area.y, area.width, area.height};
      targets.push_back(to);
      SDL_BlitSurface(fittedSurface_.get(), &from, surface, &to);
      continue;
    }
    SDL_Rect from{change.x, change.y, change.width, change.height};
    SDL_Rect to{view.x + change.x * view.scale, view.y + change.y * view.scale, change.width * view.scale,
                change.height * view.scale};
    targets.push_back(to);  // the blits clip their copies of the rectangles
    if (view.scale == 1) {
      SDL_BlitSurface(shownSurface_.get(), &from, surface, &to);
    } else {
      SDL_BlitScaled(shownSurface_.get(), &from, surface, &to);
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else {
    SDL_UpdateWindowSurfaceRects(window_.get(), targets.data(), int(targets.size()));
  }
}

bool SdlDisplay::fullScreen() const {
  return bareFullScreen_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlDisplay::setFullScreen(bool on) {
  if (on == fullScreen()) return;
  if (bareFullScreen_) {
    // Back to the window, at the window's own scale, where it was.
    bareFullScreen_ = false;
    if (!placement_.borderless) SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    int width = pictureWidth_ * scale_, height = pictureHeight_ * scale_;
    if (fitAlways_ || windowFitted_) fittedWindowSize(width, height);
    SDL_SetWindowSize(window_.get(), width, height);
    SDL_SetWindowPosition(window_.get(), windowedX_, windowedY_);
  } else if (!on) {
    SDL_SetWindowFullscreen(window_.get(), 0);
  } else if (desktop::windowManagerRunning(window_.get())) {
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody would resize the window for full screen: it takes the screen itself.
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &bounds) != 0) return;
    SDL_GetWindowPosition(window_.get(), &windowedX_, &windowedY_);
    SDL_SetWindowBordered(window_.get(), SDL_FALSE);
    SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
    SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
    bareFullScreen_ = true;
  }
  invalidate();
}

void SdlDisplay::toggleFullScreen() {
  setFullScreen(!fullScreen());
  snapDueAt_ = 0;  // the sizes that follow are full screen's, not the player's
  remember();
}

void SdlDisplay::resized() {
  if (fullScreen() || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED)) return;
  snapDueAt_ = SDL_GetTicks64() + kResizeSettleMs;
}

void SdlDisplay::snapWhenDue() {
  if (snapDueAt_ == 0 || SDL_GetTicks64() < snapDueAt_) return;
  snapDueAt_ = 0;
  if (fullScreen() || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED)) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const int scale = nearestScale(width, height, pictureWidth_, pictureHeight_, largestScale());
  // The fitted size when it is nearer than the nearest whole scale (or always, when asked for).
  int fitWidth = pictureWidth_ * scale, fitHeight = pictureHeight_ * scale;
  fittedWindowSize(fitWidth, fitHeight);
  const int wholeDistance = std::abs(width - pictureWidth_ * scale) + std::abs(height - pictureHeight_ * scale);
  const int fitDistance = std::abs(width - fitWidth) + std::abs(height - fitHeight);
  windowFitted_ = fitAlways_ || (fitDistance < wholeDistance && fitHeight > pictureHeight_ * scale);
  const int snapWidth = windowFitted_ ? fitWidth : pictureWidth_ * scale;
  const int snapHeight = windowFitted_ ? fitHeight : pictureHeight_ * scale;
  if (width != snapWidth || height != snapHeight) SDL_SetWindowSize(window_.get(), snapWidth, snapHeight);
  if (windowFitted_ || scale == scale_) return;
  scale_ = scale;
  remember();
}

void SdlDisplay::fittedWindowSize(int& width, int& height) const {
  const int displayIndex = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_.get())) : pointerDisplay();
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) return;
  const PresentedArea area = presentedArea(usable.w - kDecorationWidth, usable.h - kDecorationHeight, pictureWidth_,
                                           pictureHeight_, true, true);
  width = area.width;
  height = area.height;
}

int SdlDisplay::largestScale() const {
  const int displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_DisplayMode mode{};
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) return scale_;
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  return placeWindow(mode.w, mode.h, usable.w, usable.h, pictureWidth_, pictureHeight_, 0).scale;
}

void SdlDisplay::remember() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &mode) != 0) return;
  const bool full = fullScreen();
  std::string error;
  const auto shape = [&](PlayerSettings& settings) {
    settings.rememberScale(mode.w, mode.h, scale_);
    settings.anyScreenScale.reset();  // the older file's scale, for no screen in particular
    settings.fullScreen = full;
  };
  if (!updatePlayerSettings(desktop::configHome(), shape, &error))
    std::fprintf(stderr, "rinkaden: the window's size is not remembered: %s\n", error.c_str());
}

bool SdlDisplay::toPicture(int windowX, int windowY, int& x, int& y) const {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  outputSize(outputWidth, outputHeight);
  // High-density displays render more pixels than the window has points.
  const int outputX = windowWidth > 0 ? windowX * outputWidth / windowWidth : windowX;
  const int outputY = windowHeight > 0 ? windowY * outputHeight / windowHeight : windowY;
  const PresentedArea view = viewport();
  x = floorDivide((outputX - view.x) * pictureWidth_, view.width);
  y = floorDivide((outputY - view.y) * pictureHeight_, view.height);
  return x >= 0 && y >= 0 && x < pictureWidth_ && y < pictureHeight_;
}

bool SdlDisplay::pointerPosition(int& windowX, int& windowY) const {
  if (!window_ || SDL_GetMouseFocus() != window_.get()) return false;
  SDL_GetMouseState(&windowX, &windowY);
  return true;
}

void SdlDisplay::setPointer(Pointer pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  SDL_Cursor* cursor = pointer == Pointer::Wait ? wait_.get() : arrow_.get();
  if (cursor) SDL_SetCursor(cursor);
}

uint64_t SdlDisplay::refreshMicroseconds() const {
  SDL_DisplayMode mode{};
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(std::max(0, index), &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
  return 1000000u / uint64_t(rate);
}

void SdlDisplay::waitForInput(uint32_t timeoutMs) const { desktop::waitForInput(inputDescriptor_, timeoutMs); }

uint32_t SdlDisplay::windowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

void SdlDisplay::setTitle(const std::string& title) {
  if (window_.get()) SDL_SetWindowTitle(window_.get(), title.c_str());
}

}  // namespace rk
