#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/cp932_text.hpp"
#include "platform/files.hpp"
#include "platform/player_settings.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/user_folders.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk {

namespace {

constexpr uint64_t kRaiseCheckMs = 100;
constexpr uint64_t kScreenshotTitleMs = 2000;

// The key as the window tells keys apart.
desktop::WindowKey windowKeyOf(SDL_Keycode key) {
  using desktop::WindowKey;
  switch (key) {
    case SDLK_LALT:
    case SDLK_RALT: return WindowKey::Alt;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return WindowKey::Ctrl;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return WindowKey::Enter;
    case SDLK_SPACE: return WindowKey::Space;
    case SDLK_ESCAPE: return WindowKey::Escape;
    case SDLK_TAB: return WindowKey::Tab;
    case SDLK_PAGEUP: return WindowKey::PageUp;
    case SDLK_PAGEDOWN: return WindowKey::PageDown;
    case SDLK_LEFT: return WindowKey::Left;
    case SDLK_RIGHT: return WindowKey::Right;
    case SDLK_UP: return WindowKey::Up;
    case SDLK_DOWN: return WindowKey::Down;
    case SDLK_F4: return WindowKey::F4;
    case SDLK_F10: return WindowKey::F10;
    case SDLK_F11: return WindowKey::F11;
    case SDLK_F12: return WindowKey::F12;
    case SDLK_PRINTSCREEN: return WindowKey::PrintScreen;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return WindowKey::Minus;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // plus without Shift on many keyboards
    case SDLK_KP_PLUS: return WindowKey::Plus;
    default:
      if (key >= SDLK_a && key <= SDLK_z) return WindowKey::Letter;
      if (key >= SDLK_1 && key <= SDLK_9) return WindowKey::Digit;
      return WindowKey::Other;
  }
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  boxes_.clear();
  dialog_.reset();
  display_.reset();
  pads_.stop();
  audio_.shutDown();
  SDL_Quit();
}

// Clock ---------------------------------------------------------------------

uint32_t SdlPlatform::tickCount() { return uint32_t(SDL_GetTicks64()); }

uint64_t SdlPlatform::microsecondsNow() const {
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t counter = SDL_GetPerformanceCounter();
  return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

void SdlPlatform::sleepInClickWait(uint32_t milliseconds) {
  if (clickJustDispatched()) return;
  sleep(milliseconds);
}

void SdlPlatform::sleep(uint32_t milliseconds) {
  idlePolls_ = 0;
  // A click seen before this sleep belongs to a wait that the clock ends.
  buttonDispatched_ = false;
  const uint64_t deadline = SDL_GetTicks64() + milliseconds;
  // What was drawn shows first; if the display is not ready for another
  // picture yet, it shows as soon as it is, within the sleep when it can.
  if (needsPresent_ && display_) {
    const uint32_t wait = millisecondsUntilPresent();
    if (wait == 0) {
      presentNow();
    } else if (wait <= milliseconds) {
      SDL_Delay(wait);
      presentNow();
    }
  }
  const uint64_t now = SDL_GetTicks64();
  if (now < deadline) SDL_Delay(uint32_t(deadline - now));
  markWaited();
}

bool SdlPlatform::anotherCopyRunning(const char* windowClass) { return lock_.heldElsewhere(windowClass); }

// Window ----------------------------------------------------------------------

bool SdlPlatform::createMainWindow(const char*, const char* title, WindowProc proc, void* user) {
  auto display = std::make_unique<SdlDisplay>(kPictureWidth, kPictureHeight);
  if (!display->open(title)) return false;
  display_ = std::move(display);
  refreshMicroseconds_ = display_->refreshMicroseconds();
  pads_.start();
  std::string warning;  // the display has told of a file it cannot use
  if (const auto remembered = loadPlayerSettings(desktop::configHome(), &warning); remembered && remembered->volume)
    musicVolume_ = *remembered->volume;
  audio_.setVolume(musicVolume_);
  windowCreated(title, proc, user);
  return true;
}

void SdlPlatform::showMainWindow() {
  if (!display_) return;
  display_->show();
  postPaint();
  presentNow();
}

uint32_t SdlPlatform::windowId() const { return display_ ? display_->windowId() : 0; }

// Cursor and help -----------------------------------------------------------

Cursor SdlPlatform::setCursor(Cursor cursor) {
  const Cursor previous = cursor_;
  cursor_ = cursor;
  // The pointer changes at once where it is, not at the next move.
  int windowX = 0, windowY = 0, x = 0, y = 0;
  if (display_ && display_->pointerPosition(windowX, windowY)) {
    const bool inPicture = display_->toPicture(windowX, windowY, x, y);
    updatePointer(x, y, inPicture);
  }
  return previous;
}

void SdlPlatform::openHelp(const char* file) {
  std::string text = helpText(/*withGamepad=*/true);
  std::error_code error;
  if (file && *file && std::filesystem::is_regular_file(resolveStoryPath(file), error)) {
    text += std::string("\n\n") + kUiHelpFile + file;
  }
  runMessageBox(text, title_ + kUiHelpCaption, kMbIconInformation, true);
}

// Wave audio ------------------------------------------------------------------

uint32_t SdlPlatform::openWave(const char* name, uint32_t& device) {
  return audio_.open(name ? name : "", device);
}

uint32_t SdlPlatform::playWave(uint32_t device, WavePlay how) {
  const uint32_t error = audio_.play(device, how != WavePlay::Wait);
  if (!error && how == WavePlay::Wait) waitForPieceEnd(device);
  return error;
}

uint32_t SdlPlatform::closeWave(uint32_t device) { return audio_.close(device); }

// A sound played to its end holds the engine: the window keeps its picture
// (repainted when the desktop asks) and input waits in SDL's queue until the
// sound has ended. Fast-forward (or Ctrl held now) ends it at once.
void SdlPlatform::waitForPieceEnd(uint32_t device) {
  constexpr uint32_t kPollMs = 2;
  if (display_) presentNow();
  while (audio_.playing(device)) {
    SDL_PumpEvents();
    if (fastForward_ || (SDL_GetModState() & KMOD_CTRL)) {
      audio_.stop(device);
      break;
    }
    if (display_) updateOverlays();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
      handleWindowEvent(event);
    if (needsPresent_ && display_ && millisecondsUntilPresent() == 0) presentNow();
    SDL_Delay(kPollMs);
  }
}

// Screenshots ---------------------------------------------------------------

// The engine's picture without the menu bar; the title names the file for a
// moment. A folder that cannot be written is said in a box, and the game goes on.
void SdlPlatform::setClipboardText(const std::string& utf8) {
  if (SDL_SetClipboardText(utf8.c_str()) != 0)
    std::fprintf(stderr, "rinkaden: cannot set the clipboard: %s\n", SDL_GetError());
}

void SdlPlatform::takeScreenshot() {
  const desktop::ScreenshotResult result = desktop::saveScreenshot(frame_.data());
  if (!result.written) {
    runMessageBox(std::string(kUiScreenshotFailed) + "\n" + cp932FromUtf8(result.error), title_,
                  kMbOk | kMbIconExclamation, false);
    return;
  }
  showTitleForAMoment(gameTitle() + " - " + result.file);
  showNotice(result.file);
}

// Player conveniences ---------------------------------------------------------

// The game's title, and while auto mode or the skip of read pages is on, that it is.
std::string SdlPlatform::gameTitle() const {
  std::string title = autoMode_ ? title_ + kUiTitleAuto : title_;
  if (skipRead_) title += " - skipping read pages";
  return title;
}

void SdlPlatform::showTitleForAMoment(const std::string& title) {
  if (!display_) return;
  display_->setTitle(utf8FromCp932(title));
  titleRestoreAt_ = SDL_GetTicks64() + kScreenshotTitleMs;
}

void SdlPlatform::autoModeChanged(bool on) {
  autoMode_ = on;
  if (display_ && titleRestoreAt_ == 0) display_->setTitle(utf8FromCp932(gameTitle()));
  showNotice(utf8FromCp932(on ? kUiAutoOn : kUiAutoOff));
}

void SdlPlatform::setMusicVolume(int level) {
  musicVolume_ = std::clamp(level, 0, kMaxMusicVolume);
  audio_.setVolume(musicVolume_);
  const std::string shown = std::string(kUiVolume) + std::to_string(musicVolume_) + "/" +
                            std::to_string(kMaxMusicVolume);
  showTitleForAMoment(gameTitle() + " - " + shown);
  showNotice(utf8FromCp932(shown));
  std::string error;
  const auto volume = [&](PlayerSettings& settings) { settings.volume = musicVolume_; };
  if (!updatePlayerSettings(desktop::configHome(), volume, &error))
    std::fprintf(stderr, "rinkaden: the volume is not remembered: %s\n", error.c_str());
}

// SDL events ----------------------------------------------------------------

bool SdlPlatform::pollInput() {
  if (!display_) return false;
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    handleEvent(event);
    any = true;
  }
  // A later copy asks through the lock to raise the window; a look now and then is enough.
  display_->snapWhenDue();
  updateOverlays();
  const uint64_t now = SDL_GetTicks64();
  if (titleRestoreAt_ != 0 && now >= titleRestoreAt_) {
    titleRestoreAt_ = 0;
    display_->setTitle(utf8FromCp932(gameTitle()));
  }
  if (now - lastRaiseCheck_ >= kRaiseCheckMs) {
    lastRaiseCheck_ = now;
    if (lock_.raiseRequested()) display_->raise();
  }
  return any;
}

void SdlPlatform::waitForInput(uint32_t timeoutMs) {
  if (!display_) {
    SDL_Delay(timeoutMs);
    return;
  }
  // Events read from the display by earlier calls (a present waits for the
  // server and reads what came meanwhile) are taken first: the wait below
  // only sees what has not been read yet.
  if (pollInput()) return;
  display_->waitForInput(timeoutMs);
  pollInput();
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: handleWindowEvent(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouse(event); break;
    case SDL_MOUSEWHEEL:
      wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: pads_.deviceEvent(event); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto button = Gamepads::buttonOf(event)) padButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: {
      uint32_t device = 0;
      if (audio_.endOf(event, device)) post(MessageType::MusicNotify, device);
      break;
    }
  }
}

void SdlPlatform::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      postPaint();
      display_->invalidate();
      needsPresent_ = true;
      break;
    case SDL_WINDOWEVENT_RESIZED:
      display_->resized();
      [[fallthrough]];
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      display_->invalidate();
      needsPresent_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusLost();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // While a box is open its owner window is disabled: the close box does nothing.
      if (boxes_.empty()) {
        menu_.close();
        post(MessageType::Close);
      }
      break;
    default: break;
  }
}

void SdlPlatform::handleKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const desktop::WindowKey windowKey = windowKeyOf(key);
  if (event.type == SDL_KEYUP) {
    keyUp(windowKey);
    return;
  }
  desktop::KeyStroke stroke;
  stroke.key = windowKey;
  if (windowKey == desktop::WindowKey::Letter) stroke.letter = char(key);
  if (windowKey == desktop::WindowKey::Digit) stroke.digit = int(key - SDLK_1) + 1;
  stroke.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  stroke.repeat = event.key.repeat != 0;
  keyDown(stroke);
}

void SdlPlatform::handleMouse(const SDL_Event& event) {
  if (!display_) return;
  PointerAction action = PointerAction::Move;
  int windowX = event.motion.x, windowY = event.motion.y;
  if (event.type != SDL_MOUSEMOTION) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (event.button.button == SDL_BUTTON_LEFT) {
      action = down ? PointerAction::LeftDown : PointerAction::LeftUp;
    } else if (event.button.button == SDL_BUTTON_RIGHT) {
      action = down ? PointerAction::RightDown : PointerAction::RightUp;
    } else {
      return;  // only the left and right buttons mean anything here
    }
    windowX = event.button.x;
    windowY = event.button.y;
  }
  int x = 0, y = 0;
  const bool inPicture = display_->toPicture(windowX, windowY, x, y);
  mouse(action, x, y, inPicture);
}

void SdlPlatform::showWaitPointer(bool wait) {
  display_->setPointer(wait ? SdlDisplay::Pointer::Wait : SdlDisplay::Pointer::Arrow);
}

void SdlPlatform::toggleFullScreen() { display_->toggleFullScreen(); }

// Presentation ----------------------------------------------------------------

void SdlPlatform::showPicture(const uint32_t* picture) { display_->present(picture); }

}  // namespace rk
