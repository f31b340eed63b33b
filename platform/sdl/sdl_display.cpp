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

namespace rk {

namespace {

// Room for a window manager's title bar and borders when choosing the scale.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 40;
constexpr int kVideoTries = 5;
// A window manager sends many sizes while the player drags; the snap waits for the last.
constexpr uint64_t kResizeSettleMs = 300;

SDL_Surface* surfaceOf(desktop::Picture& picture) {
  return SDL_CreateRGBSurfaceWithFormatFrom(picture.argb.data(), picture.width, picture.height, 32,
                                            picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

// The program has no log; a window that cannot open says why on stderr.
void reportFailure(const char* what) { std::fprintf(stderr, "rinkaden: %s: %s\n", what, SDL_GetError()); }

// The player may ask for SDL's accelerated renderer; the window surface is the default.
bool gpuRequested() {
  const char* gpu = std::getenv("RINKADEN_GPU");
  return gpu && *gpu && std::string(gpu) != "0";
}

// RINKADEN_SCALE: a whole scale, or 0 (the largest that fits) when unset, 0 or unreadable.
int requestedScale() {
  const char* text = std::getenv("RINKADEN_SCALE");
  if (!text || !*text) return 0;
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

int nearestScale(int width, int height, int pictureWidth, int pictureHeight, int largest) {
  // The mean of the two ratios, rounded: a drag along one edge counts as much as along both.
  const double ratio = (double(width) / pictureWidth + double(height) / pictureHeight) / 2;
  return std::clamp(int(ratio + 0.5), 1, std::max(1, largest));
}

SdlDisplay::SdlDisplay(int pictureWidth, int pictureHeight)
    : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {}

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(const std::string& title) {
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
  const bool gpu = gpuRequested();
  if (!gpu) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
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

  // The window opens on the display the player is at: the one with the pointer.
  const int displayIndex = pointerDisplay();
  SDL_DisplayMode mode{};
  SDL_Rect bounds{0, 0, 0, 0}, usable{0, 0, 0, 0};
  if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
    mode.w = pictureWidth_;
    mode.h = pictureHeight_;
  }
  if (SDL_GetDisplayBounds(displayIndex, &bounds) != 0) bounds = SDL_Rect{0, 0, mode.w, mode.h};
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) usable = bounds;
  std::string warning;
  const PlayerSettings remembered = loadPlayerSettings(desktop::configHome(), &warning).value_or(PlayerSettings{});
  if (!warning.empty()) std::fprintf(stderr, "rinkaden: %s; using the defaults\n", warning.c_str());
  const char* scaleVariable = std::getenv("RINKADEN_SCALE");
  const bool scaleFromEnvironment = scaleVariable && *scaleVariable;
  // The scale chosen on this screen; on a screen not seen before, the largest that fits.
  const int requested = scaleFromEnvironment ? requestedScale() : remembered.scaleFor(mode.w, mode.h);
  placement_ = placeWindow(mode.w, mode.h, usable.w, usable.h, pictureWidth_, pictureHeight_, requested);
  if (placement_.refused) {
    const std::string asked = scaleFromEnvironment ? std::string("RINKADEN_SCALE=") + scaleVariable
                                                   : "the remembered scale " + std::to_string(requested);
    std::fprintf(stderr, "rinkaden: %s does not fit the %d x %d screen; using %d\n", asked.c_str(), usable.w,
                 usable.h, placement_.scale);
  }
  scale_ = placement_.scale;

  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!placement_.borderless) flags |= SDL_WINDOW_RESIZABLE;
  if (remembered.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = int(SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex)), y = x;
  if (placement_.borderless) {
    flags |= SDL_WINDOW_BORDERLESS;
    x = bounds.x + placement_.x;
    y = bounds.y + placement_.y;
  }
  window_ = SDL_CreateWindow(title.c_str(), x, y, pictureWidth_ * placement_.scale,
                             pictureHeight_ * placement_.scale, flags);
  if (!window_) {
    reportFailure("no window");
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, pictureWidth_, pictureHeight_);
  if (gpu ? !openRenderer() : !SDL_GetWindowSurface(window_)) {
    reportFailure(gpu ? "no renderer" : "no window surface");
    close();
    return false;
  }
  if (!gpu) {
    shown_.assign(size_t(pictureWidth_) * size_t(pictureHeight_), 0);
    shownSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(shown_.data(), pictureWidth_, pictureHeight_, 32,
                                                       pictureWidth_ * 4, SDL_PIXELFORMAT_RGB888);
    if (!shownSurface_) {
      reportFailure("no picture surface");
      close();
      return false;
    }
  }

  desktop::Picture icon = desktop::windowIcon();
  if (SDL_Surface* surface = surfaceOf(icon)) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
  int hotX = 0, hotY = 0;
  desktop::Picture hourglass = desktop::waitCursorPicture(hotX, hotY);
  if (SDL_Surface* surface = surfaceOf(hourglass)) {
    wait_ = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  // Keys only drive the menu and the boxes: no input method.
  SDL_StopTextInput();
  inputDescriptor_ = desktop::inputDescriptor(window_);
  return true;
}

bool SdlDisplay::openRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pictureWidth_,
                                 pictureHeight_);
  }
  if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return texture_ != nullptr;
}

void SdlDisplay::close() {
  if (shownSurface_) SDL_FreeSurface(shownSurface_);
  shownSurface_ = nullptr;
  windowSurface_ = nullptr;  // the window's own: it goes with the window
  if (wait_) SDL_FreeCursor(wait_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  wait_ = arrow_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  inputDescriptor_ = -1;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void SdlDisplay::show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void SdlDisplay::outputSize(int& width, int& height) const {
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) return;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void SdlDisplay::raise() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

SdlDisplay::Viewport SdlDisplay::viewport() const {
  int width = 0, height = 0;
  outputSize(width, height);
  const int scale = std::max(1, std::min(width / pictureWidth_, height / pictureHeight_));
  return Viewport{(width - pictureWidth_ * scale) / 2, (height - pictureHeight_ * scale) / 2, scale};
}

void SdlDisplay::present(const uint32_t* pixels) {
  if (renderer_) {
    presentThroughRenderer(pixels);
  } else if (shownSurface_) {
    presentThroughSurface(pixels);
  }
}

void SdlDisplay::presentThroughRenderer(const uint32_t* pixels) {
  SDL_UpdateTexture(texture_, nullptr, pixels, pictureWidth_ * 4);
  const Viewport view = viewport();
  const SDL_Rect target{view.x, view.y, pictureWidth_ * view.scale, pictureHeight_ * view.scale};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlDisplay::presentThroughSurface(const uint32_t* pixels) {
  // The surface is made anew when the window's size changes (full screen).
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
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
  const Viewport view = viewport();
  std::vector<SDL_Rect> targets;
  targets.reserve(changes.size());
  for (const desktop::Rect& change : changes) {
    SDL_Rect from{change.x, change.y, change.width, change.height};
    SDL_Rect to{view.x + change.x * view.scale, view.y + change.y * view.scale, change.width * view.scale,
                change.height * view.scale};
    targets.push_back(to);  // the blits clip their copies of the rectangles
    if (view.scale == 1) {
      SDL_BlitSurface(shownSurface_, &from, surface, &to);
    } else {
      SDL_BlitScaled(shownSurface_, &from, surface, &to);
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, targets.data(), int(targets.size()));
  }
}

void SdlDisplay::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  snapDueAt_ = 0;  // the sizes that follow are full screen's, not the player's
  remember();
}

void SdlDisplay::resized() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  snapDueAt_ = SDL_GetTicks64() + kResizeSettleMs;
}

void SdlDisplay::snapWhenDue() {
  if (snapDueAt_ == 0 || SDL_GetTicks64() < snapDueAt_) return;
  snapDueAt_ = 0;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const int scale = nearestScale(width, height, pictureWidth_, pictureHeight_, largestScale());
  if (width != pictureWidth_ * scale || height != pictureHeight_ * scale)
    SDL_SetWindowSize(window_, pictureWidth_ * scale, pictureHeight_ * scale);
  if (scale == scale_) return;
  scale_ = scale;
  remember();
}

int SdlDisplay::largestScale() const {
  const int displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_DisplayMode mode{};
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) return scale_;
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  return placeWindow(mode.w, mode.h, usable.w, usable.h, pictureWidth_, pictureHeight_, 0).scale;
}

void SdlDisplay::remember() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0) return;
  // The other values in the file (text speed, music) are kept as they are.
  std::string warning, error;
  PlayerSettings settings = loadPlayerSettings(desktop::configHome(), &warning).value_or(PlayerSettings{});
  settings.rememberScale(mode.w, mode.h, scale_);
  settings.anyScreenScale.reset();  // the older file's scale, for no screen in particular
  settings.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!savePlayerSettings(desktop::configHome(), settings, &error))
    std::fprintf(stderr, "rinkaden: the window's size is not remembered: %s\n", error.c_str());
}

bool SdlDisplay::toPicture(int windowX, int windowY, int& x, int& y) const {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  outputSize(outputWidth, outputHeight);
  // High-density displays render more pixels than the window has points.
  const int outputX = windowWidth > 0 ? windowX * outputWidth / windowWidth : windowX;
  const int outputY = windowHeight > 0 ? windowY * outputHeight / windowHeight : windowY;
  const Viewport view = viewport();
  x = floorDivide(outputX - view.x, view.scale);
  y = floorDivide(outputY - view.y, view.scale);
  return x >= 0 && y >= 0 && x < pictureWidth_ && y < pictureHeight_;
}

bool SdlDisplay::pointerPosition(int& windowX, int& windowY) const {
  if (!window_ || SDL_GetMouseFocus() != window_) return false;
  SDL_GetMouseState(&windowX, &windowY);
  return true;
}

void SdlDisplay::setPointer(Pointer pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  SDL_Cursor* cursor = pointer == Pointer::Wait ? wait_ : arrow_;
  if (cursor) SDL_SetCursor(cursor);
}

uint64_t SdlDisplay::refreshMicroseconds() const {
  SDL_DisplayMode mode{};
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(std::max(0, index), &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
  return 1000000u / uint64_t(rate);
}

void SdlDisplay::waitForInput(uint32_t timeoutMs) const { desktop::waitForInput(inputDescriptor_, timeoutMs); }

uint32_t SdlDisplay::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlDisplay::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace rk
