#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/cp932_text.hpp"
#include "platform/files.hpp"
#include "platform/keys.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk {

namespace {

// Empty polls in a row, with the picture unchanged, before a poll yields the
// processor for a millisecond (waking early for input): busy waits (the
// character delay, the choice wait) then cost little, and the tick count
// keeps their timing exact. After about half a second of nothing (in
// practice only the choice wait gets there) a poll yields a little longer.
constexpr int kPollsBeforeYield = 50;
constexpr int kPollsBeforeLongYield = 500;
constexpr uint32_t kLongYieldMs = 4;
// How long a modal loop sleeps in one go when nothing happens.
constexpr uint32_t kModalWaitMs = 10;
constexpr uint64_t kRaiseCheckMs = 100;
// A story that runs on without waiting pumps this often, so the window answers
// well within 50 ms even when each of its commands loads a picture.
constexpr uint64_t kBusyPumpMs = 10;
constexpr uint64_t kScreenshotTitleMs = 2000;

uint64_t microsecondsNow() {
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t counter = SDL_GetPerformanceCounter();
  return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

std::optional<desktop::UiKey> uiKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return desktop::UiKey::Left;
    case SDLK_RIGHT: return desktop::UiKey::Right;
    case SDLK_UP: return desktop::UiKey::Up;
    case SDLK_DOWN: return desktop::UiKey::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return desktop::UiKey::Enter;
    case SDLK_ESCAPE: return desktop::UiKey::Escape;
    default:
      if (key >= SDLK_a && key <= SDLK_z) return desktop::UiKey::Letter;
      return std::nullopt;
  }
}

bool isAlt(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT; }

// The keys the window procedure hears about.
Key playerKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_c: return Key::C;
    default:
      if (key >= SDLK_1 && key <= SDLK_9) return Key(uint32_t(Key::Digit1) + uint32_t(key - SDLK_1));
      return Key::Unknown;
  }
}

}  // namespace

SdlPlatform::SdlPlatform()
    : frame_(size_t(kScreenWidth) * kScreenHeight, 0),
      picture_(size_t(kPictureWidth) * kPictureHeight, 0),
      menu_(desktop::gameMenu(), kPictureWidth, kPictureHeight) {}

SdlPlatform::~SdlPlatform() {
  boxes_.clear();
  dialog_.reset();
  display_.reset();
  audio_.shutDown();
  SDL_Quit();
}

// Clock ---------------------------------------------------------------------

uint32_t SdlPlatform::tickCount() { return uint32_t(SDL_GetTicks64()); }

void SdlPlatform::sleepInClickWait(uint32_t milliseconds) {
  // The click wait polls the buttons between sleeps; right after a click the
  // player is waiting for the next page, so the sleep gives way at once.
  // A shorter sleep only means one more pass of the wait.
  if (buttonDispatched_) {
    idlePolls_ = 0;
    buttonDispatched_ = false;
    if (needsPresent_ && display_ && millisecondsUntilPresent() == 0) presentNow();
    return;
  }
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
  lastWaitAt_ = SDL_GetTicks64();
}

bool SdlPlatform::anotherCopyRunning(const char* windowClass) { return lock_.heldElsewhere(windowClass); }

// Window ----------------------------------------------------------------------

bool SdlPlatform::createMainWindow(const char*, const char* title, WindowProc proc, void* user) {
  title_ = title;
  auto display = std::make_unique<SdlDisplay>(kPictureWidth, kPictureHeight);
  if (!display->open(title_)) return false;
  display_ = std::move(display);
  refreshMicroseconds_ = display_->refreshMicroseconds();
  windowProc_ = proc;
  windowUser_ = user;
  if (windowProc_) windowProc_(windowUser_, Message{MessageType::Create, 0, MessageTarget::MainWindow});
  return true;
}

void SdlPlatform::showMainWindow() {
  if (!display_) return;
  display_->show();
  postPaint();
  presentNow();
}

void SdlPlatform::windowChanged() {
  needsPresent_ = true;
  idlePolls_ = 0;
}

uint32_t SdlPlatform::windowId() const { return display_ ? display_->windowId() : 0; }

// Messages ------------------------------------------------------------------

bool SdlPlatform::pumpDueWhileBusy() { return SDL_GetTicks64() - lastWaitAt_ >= kBusyPumpMs; }

bool SdlPlatform::peekMessage() {
  lastWaitAt_ = SDL_GetTicks64();
  presentIfDue();
  pollEvents();
  // A press and its release that arrived together (a touchpad tap, a
  // synthetic click, a press, a move and a release within one poll) end in
  // two pump steps, so the engine, which looks at the button flags between
  // steps, sees the button down. What came between goes in the first step.
  if (releaseDue_) {
    if (queue_.empty() || queue_.front().type == *releaseDue_) {
      releaseDue_.reset();
      return false;
    }
    return true;
  }
  if (!queue_.empty()) {
    idlePolls_ = 0;
    return true;
  }
  if (idlePolls_ < kPollsBeforeLongYield) ++idlePolls_;
  if (idlePolls_ >= kPollsBeforeYield) {
    waitForEvent(idlePolls_ >= kPollsBeforeLongYield ? kLongYieldMs : 1);
    if (!queue_.empty()) idlePolls_ = 0;
  }
  return !queue_.empty();
}

bool SdlPlatform::getMessage(Message& message) {
  while (queue_.empty()) {
    if (!display_) {
      message = Message{MessageType::Quit, 0, MessageTarget::MainWindow};
      return false;  // nothing could ever arrive
    }
    presentIfDue();
    waitForEvent(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  message = queue_.front();
  queue_.pop_front();
  if (message.type == MessageType::LeftButtonDown) releaseDue_ = MessageType::LeftButtonUp;
  if (message.type == MessageType::RightButtonDown) releaseDue_ = MessageType::RightButtonUp;
  return message.type != MessageType::Quit;
}

void SdlPlatform::dispatchMessage(const Message& message) {
  if (message.type == MessageType::Quit) return;
  if (message.target == MessageTarget::Dialog) {
    // The procedure may destroy the dialog: call through copies.
    const DialogProc proc = dialog_ ? dialogProc_ : nullptr;
    void* user = dialogUser_;
    if (proc) proc(user, message);
    return;
  }
  switch (message.type) {
    case MessageType::LeftButtonDown:
    case MessageType::LeftButtonUp:
    case MessageType::RightButtonDown:
    case MessageType::RightButtonUp:
      buttonDispatched_ = true;
      break;
    default:
      break;
  }
  if (windowProc_) windowProc_(windowUser_, message);
}

void SdlPlatform::postMessage(const Message& message) { queue_.push_back(message); }

void SdlPlatform::postQuitMessage() { post(MessageType::Quit); }

void SdlPlatform::post(MessageType type, uint32_t param, MessageTarget target) {
  queue_.push_back(Message{type, param, target});
}

void SdlPlatform::postPaint() {
  // One paint repaints everything: never two waiting.
  const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                   [](const Message& m) { return m.type == MessageType::Paint; });
  if (!waiting) post(MessageType::Paint);
}

// Menu ----------------------------------------------------------------------

void SdlPlatform::checkMenuItem(uint32_t id, bool checked) {
  menu_.setChecked(id, checked);
  uiChanged();
}

void SdlPlatform::enableMenuItem(uint32_t id, bool enabled) {
  menu_.setEnabled(id, enabled);
  uiChanged();
}

void SdlPlatform::setMenuItemText(uint32_t id, const std::string& text) {
  menu_.setText(id, text);
  uiChanged();
}

// While a menu is open the program waits in it, as the old desktop's menus
// did; paints and music notifications still reach the window procedure.
void SdlPlatform::runMenuLoop() {
  dispatchMessage(Message{MessageType::MenuOpening, 0, MessageTarget::MainWindow});
  uiChanged();
  while (menu_.active() && display_) {
    for (size_t i = 0; i < queue_.size();) {
      const Message message = queue_[i];
      if (message.target == MessageTarget::MainWindow &&
          (message.type == MessageType::Paint || message.type == MessageType::MusicNotify)) {
        queue_.erase(queue_.begin() + std::ptrdiff_t(i));
        dispatchMessage(message);
        i = 0;
        continue;
      }
      ++i;
    }
    presentIfDue();
    if (!menu_.active()) break;
    waitForEvent(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  uiChanged();
}

// Message boxes -------------------------------------------------------------

int SdlPlatform::messageBox(const std::string& text, const std::string& caption, uint32_t type) {
  return runMessageBox(text, caption, type, false);
}

int SdlPlatform::runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp) {
  if (!display_) return kIdOk;
  menu_.close();
  boxes_.push_back(std::make_unique<desktop::MessageBoxView>(text, caption, type, kPictureWidth, kPictureHeight));
  desktop::MessageBoxView* box = boxes_.back().get();
  if (isHelp) helpBox_ = box;
  uiChanged();
  while (box->answer() == 0) {
    presentIfDue();
    if (!queue_.empty()) {
      const Message message = queue_.front();
      queue_.pop_front();
      if (message.type == MessageType::Quit) {
        // The quit message ends the box and stays queued for the engine.
        queue_.push_front(message);
        box->dismiss();
        break;
      }
      dispatchMessage(message);
      continue;
    }
    waitForEvent(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  const int answer = box->answer();
  if (helpBox_ == box) helpBox_ = nullptr;
  boxes_.erase(std::find_if(boxes_.begin(), boxes_.end(), [box](const auto& open) { return open.get() == box; }));
  uiChanged();
  return answer;
}

// Choice dialog ---------------------------------------------------------------

bool SdlPlatform::createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                                     void* user) {
  if (!display_) return false;
  destroyButtonDialog();
  dialog_.emplace(caption, outerWidth, outerHeight, kPictureWidth, kPictureHeight);
  dialogProc_ = proc;
  dialogUser_ = user;
  uiChanged();
  if (proc) proc(user, Message{MessageType::DialogInit, 0, MessageTarget::Dialog});
  return true;
}

bool SdlPlatform::addDialogButton(const DialogButton& button) {
  if (!dialog_) return false;
  dialog_->addButton(button);
  uiChanged();
  return true;
}

void SdlPlatform::destroyButtonDialog() {
  if (!dialog_) return;
  const DialogProc proc = dialogProc_;
  void* user = dialogUser_;
  dialog_.reset();
  dialogProc_ = nullptr;
  dialogUser_ = nullptr;
  // Presses not yet delivered die with the dialog.
  std::erase_if(queue_, [](const Message& m) { return m.target == MessageTarget::Dialog; });
  uiChanged();
  if (proc) proc(user, Message{MessageType::DialogDestroy, 0, MessageTarget::Dialog});
}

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
  std::string text = std::string(kUiHelpLeftClick) + "\n" + kUiHelpRightClick + "\n" + kUiHelpReadKeys + "\n" +
                     kUiHelpBacklog + "\n" + kUiHelpChoiceKeys + "\n" + kUiHelpFastForward + "\n" + kUiHelpScreenshot + "\n" + kUiHelpCopyText + "\n" +
                     kUiHelpMenu + "\n" + kUiHelpFullScreen;
  std::error_code error;
  if (file && *file && std::filesystem::is_regular_file(resolveStoryPath(file), error)) {
    text += std::string("\n\n") + kUiHelpFile + file;
  }
  runMessageBox(text, title_ + kUiHelpCaption, kMbIconInformation, true);
}

void SdlPlatform::closeHelp(const char*) {
  if (helpBox_) helpBox_->setAnswer(kIdOk);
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
// sound has ended.
void SdlPlatform::waitForPieceEnd(uint32_t device) {
  constexpr uint32_t kPollMs = 2;
  if (display_) presentNow();
  while (audio_.playing(device)) {
    SDL_PumpEvents();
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
  display_->setTitle(title_ + " - " + result.file);
  titleRestoreAt_ = SDL_GetTicks64() + kScreenshotTitleMs;
}

// SDL events ----------------------------------------------------------------

bool SdlPlatform::pollEvents() {
  if (!display_) return false;
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    handleEvent(event);
    any = true;
  }
  // A later copy asks through the lock to raise the window; a look now and then is enough.
  display_->snapWhenDue();
  const uint64_t now = SDL_GetTicks64();
  if (titleRestoreAt_ != 0 && now >= titleRestoreAt_) {
    titleRestoreAt_ = 0;
    display_->setTitle(title_);
  }
  if (now - lastRaiseCheck_ >= kRaiseCheckMs) {
    lastRaiseCheck_ = now;
    if (lock_.raiseRequested()) display_->raise();
  }
  return any;
}

void SdlPlatform::waitForEvent(uint32_t timeoutMs) {
  if (!display_) {
    SDL_Delay(timeoutMs);
    return;
  }
  // Events read from the display by earlier calls (a present waits for the
  // server and reads what came meanwhile) are taken first: the wait below
  // only sees what has not been read yet.
  if (pollEvents()) return;
  display_->waitForInput(timeoutMs);
  pollEvents();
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
      // The wheel scrolls a choice dialog taller than the window.
      if (boxes_.empty() && !menu_.active()) {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (dialog_) {
          if (dialog_->scroll(-notches)) uiChanged();
        } else {
          // Elsewhere the window procedure hears of each notch.
          for (int i = 0; i < std::abs(notches); ++i) post(MessageType::MouseWheel, notches > 0 ? kWheelUp : kWheelDown);
        }
      }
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
      altAlone_ = false;
      if (menu_.active()) menu_.close();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      pointerInClient_ = false;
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
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  // Ctrl's release always arrives, whatever is open, so fast-forward never sticks.
  if (event.type == SDL_KEYUP && playerKeyOf(key) == Key::Ctrl) post(MessageType::KeyUp, uint32_t(Key::Ctrl));
  if (event.type == SDL_KEYUP) {
    if (isAlt(key) && altAlone_) {
      altAlone_ = false;
      if (boxes_.empty()) {
        menu_.toggleBarSelection();
        if (menu_.active()) runMenuLoop();
        uiChanged();
      }
    }
    return;
  }
  if (isAlt(key)) {
    if (!event.key.repeat) altAlone_ = true;
    return;
  }
  altAlone_ = false;

  if ((alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) || key == SDLK_F11) {
    if (!event.key.repeat) display_->toggleFullScreen();
    needsPresent_ = true;
    return;
  }
  if ((key == SDLK_F12 || key == SDLK_PRINTSCREEN) && !event.key.repeat) {
    takeScreenshot();
    return;
  }
  if (!boxes_.empty()) {
    desktop::MessageBoxView& box = *boxes_.back();
    if (alt && key == SDLK_F4) {
      box.dismiss();
    } else if (const auto uiKey = uiKeyOf(key); uiKey && *uiKey != desktop::UiKey::Letter) {
      box.key(*uiKey);
    }
    return;
  }
  if (alt && key == SDLK_F4) {
    menu_.close();
    post(MessageType::Close);
    return;
  }
  if (menu_.active()) {
    if (const auto uiKey = uiKeyOf(key)) {
      if (const auto chosen = menu_.key(*uiKey, char(key))) post(MessageType::Command, *chosen);
    }
    uiChanged();
    return;
  }
  if (dialog_ && !alt) {
    // The choice dialog takes the arrows, Enter, Space and the digits: any
    // button can be pressed from the keyboard.
    std::optional<uint32_t> pressed;
    bool taken = true;
    if (key >= SDLK_1 && key <= SDLK_9) {
      pressed = dialog_->pressNumber(int(key - SDLK_1) + 1);
    } else if (const auto uiKey = key == SDLK_SPACE ? std::optional(desktop::UiKey::Enter) : uiKeyOf(key);
               uiKey && *uiKey != desktop::UiKey::Escape && *uiKey != desktop::UiKey::Letter) {
      pressed = dialog_->key(*uiKey);
    } else {
      taken = false;
    }
    if (pressed) post(MessageType::DialogCommand, *pressed, MessageTarget::Dialog);
    if (taken) {
      uiChanged();
      return;
    }
  }
  const Key playerKey = playerKeyOf(key);
  if (playerKey != Key::Unknown && !alt) {
    // A held key repeats: only the arrows scroll on; a page must not fly by.
    const bool repeats = playerKey == Key::Up || playerKey == Key::Down;
    if (!event.key.repeat || repeats) post(MessageType::KeyDown, uint32_t(playerKey));
    return;
  }
  std::optional<uint32_t> chosen;
  if (alt && key >= SDLK_a && key <= SDLK_z) {
    chosen = menu_.openByMnemonic(char(key));
  } else if (key == SDLK_F10) {
    menu_.toggleBarSelection();
  }
  if (chosen) post(MessageType::Command, *chosen);
  if (menu_.active()) runMenuLoop();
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
    altAlone_ = false;
  }
  int x = 0, y = 0;
  const bool inPicture = display_->toPicture(windowX, windowY, x, y);
  const bool inClient = inPicture && y >= desktop::MenuBar::kHeight;
  if (!boxes_.empty()) {
    mouseForBox(action, x, y, inClient);
  } else if (menu_.active()) {
    mouseForMenu(action, x, y);
  } else {
    mouseNormal(action, x, y, inClient);
  }
  updatePointer(x, y, inPicture);
}

void SdlPlatform::mouseForWindow(PointerAction action, bool inClient) {
  // The window hears its client area only; the mouse is not captured.
  if (!inClient) return;
  switch (action) {
    case PointerAction::Move:
      // Moves between two polls are one move, as on the old desktop.
      if (queue_.empty() || queue_.back().type != MessageType::MouseMove) post(MessageType::MouseMove);
      break;
    case PointerAction::LeftDown: post(MessageType::LeftButtonDown); break;
    case PointerAction::LeftUp: post(MessageType::LeftButtonUp); break;
    case PointerAction::RightDown: post(MessageType::RightButtonDown); break;
    case PointerAction::RightUp: post(MessageType::RightButtonUp); break;
  }
}

void SdlPlatform::mouseNormal(PointerAction action, int x, int y, bool inClient) {
  if (dialog_ && (dialog_->capturing() || dialog_->bounds().contains(x, y))) {
    // Everything over the dialog is the dialog's, and a held button keeps the mouse.
    if (action == PointerAction::LeftDown) dialog_->pointerDown(x, y);
    if (action == PointerAction::Move) dialog_->pointerMove(x, y);
    if (action == PointerAction::LeftUp) {
      if (const auto clicked = dialog_->pointerUp(x, y)) post(MessageType::DialogCommand, *clicked, MessageTarget::Dialog);
    }
    uiChanged();
    return;
  }
  if (action == PointerAction::LeftDown && menu_.onBar(x, y)) {
    menu_.pointerDown(x, y);
    if (menu_.active()) runMenuLoop();
    return;
  }
  mouseForWindow(action, inClient);
}

void SdlPlatform::mouseForMenu(PointerAction action, int x, int y) {
  switch (action) {
    case PointerAction::Move: menu_.pointerMove(x, y); break;
    case PointerAction::LeftDown: menu_.pointerDown(x, y); break;
    case PointerAction::LeftUp:
      if (const auto chosen = menu_.pointerUp(x, y)) post(MessageType::Command, *chosen);
      break;
    case PointerAction::RightDown:
      if (!menu_.onBar(x, y) && !menu_.onOpenPopup(x, y)) menu_.close();
      break;
    case PointerAction::RightUp: break;
  }
  uiChanged();
}

void SdlPlatform::mouseForBox(PointerAction action, int x, int y, bool inClient) {
  desktop::MessageBoxView& box = *boxes_.back();
  if (box.capturing() || box.bounds().contains(x, y)) {
    if (action == PointerAction::LeftDown) box.pointerDown(x, y);
    if (action == PointerAction::Move) box.pointerMove(x, y);
    if (action == PointerAction::LeftUp) box.pointerUp(x, y);
    uiChanged();
    return;
  }
  // Outside the box the window still hears the mouse (its procedure runs
  // inside the box's loop); the menu and the dialog wait for the box.
  mouseForWindow(action, inClient);
}

void SdlPlatform::updatePointer(int x, int y, bool inPicture) {
  const bool overDialog = dialog_ && dialog_->bounds().contains(x, y);
  pointerInClient_ = inPicture && y >= desktop::MenuBar::kHeight && boxes_.empty() && !menu_.active() && !overDialog;
  // Over the menu, the boxes and the dialog the pointer is always the arrow.
  const bool wait = pointerInClient_ && cursor_ == Cursor::Wait;
  display_->setPointer(wait ? SdlDisplay::Pointer::Wait : SdlDisplay::Pointer::Arrow);
}

// Presentation ----------------------------------------------------------------

uint32_t SdlPlatform::millisecondsUntilPresent() const {
  const uint64_t since = microsecondsNow() - lastPresent_;
  if (since >= refreshMicroseconds_) return 0;
  return uint32_t((refreshMicroseconds_ - since + 999) / 1000);
}

void SdlPlatform::presentIfDue() {
  if (!needsPresent_ || !display_) return;
  if (microsecondsNow() - lastPresent_ < refreshMicroseconds_) return;
  presentNow();
}

void SdlPlatform::presentNow() {
  if (!display_) return;
  compose();
  display_->present(picture_.data());
  lastPresent_ = microsecondsNow();
  needsPresent_ = false;
  ++presentCount_;
}

void SdlPlatform::compose() {
  desktop::Canvas canvas(RgbView{picture_.data(), kPictureWidth, kPictureHeight});
  menu_.drawBar(canvas);
  std::copy(frame_.begin(), frame_.end(), picture_.begin() + ptrdiff_t(kPictureWidth) * desktop::MenuBar::kHeight);
  if (dialog_) dialog_->draw(canvas);
  menu_.drawPopups(canvas);
  for (const auto& box : boxes_) box->draw(canvas);
}

}  // namespace rk
