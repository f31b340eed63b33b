#include "platform/window_ui/window_ui_platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/cp932_text.hpp"
#include "platform/keys.hpp"
#include "platform/pad_buttons.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk {

namespace {

// Empty polls in a row, with the picture unchanged, before a poll yields for
// a millisecond (waking early for input): busy waits (the character delay,
// the choice wait) then cost little, and the tick count keeps their timing
// exact. After about half a second of nothing (in practice only the choice
// wait gets there) a poll yields a little longer.
constexpr int kPollsBeforeYield = 50;
constexpr int kPollsBeforeLongYield = 500;
constexpr uint32_t kLongYieldMs = 4;
// How long a modal loop sleeps in one go when nothing happens.
constexpr uint32_t kModalWaitMs = 10;
// A story that runs on without waiting pumps this often, so the window answers
// well within 50 ms even when each of its commands loads a picture.
constexpr uint64_t kBusyPumpMs = 10;

using desktop::KeyStroke;
using desktop::UiKey;
using desktop::WindowKey;

std::optional<UiKey> uiKeyOf(WindowKey key) {
  switch (key) {
    case WindowKey::Left: return UiKey::Left;
    case WindowKey::Right: return UiKey::Right;
    case WindowKey::Up: return UiKey::Up;
    case WindowKey::Down: return UiKey::Down;
    case WindowKey::Enter: return UiKey::Enter;
    case WindowKey::Escape: return UiKey::Escape;
    case WindowKey::Letter: return UiKey::Letter;
    default: return std::nullopt;
  }
}

// The keys the window procedure hears about.
Key playerKeyOf(const KeyStroke& stroke) {
  switch (stroke.key) {
    case WindowKey::Enter: return Key::Return;
    case WindowKey::Space: return Key::Space;
    case WindowKey::Escape: return Key::Escape;
    case WindowKey::PageUp: return Key::PageUp;
    case WindowKey::PageDown: return Key::PageDown;
    case WindowKey::Up: return Key::Up;
    case WindowKey::Down: return Key::Down;
    case WindowKey::Left: return Key::Left;
    case WindowKey::Right: return Key::Right;
    case WindowKey::Tab: return Key::Tab;
    case WindowKey::Ctrl: return Key::Ctrl;
    case WindowKey::Minus: return Key::Minus;
    case WindowKey::Plus: return Key::Plus;
    case WindowKey::Letter:
      switch (stroke.letter) {
        case 'a': return Key::A;
        case 'c': return Key::C;
        case 'm': return Key::M;
        default: return Key::Unknown;
      }
    case WindowKey::Digit:
      if (stroke.digit >= 1 && stroke.digit <= 9) return Key(uint32_t(Key::Digit1) + uint32_t(stroke.digit - 1));
      return Key::Unknown;
    default: return Key::Unknown;
  }
}

}  // namespace

WindowUiPlatform::WindowUiPlatform()
    : frame_(size_t(kScreenWidth) * kScreenHeight, 0),
      picture_(size_t(kPictureWidth) * kPictureHeight, 0),
      menu_(desktop::gameMenu(), kPictureWidth, kPictureHeight) {}

void WindowUiPlatform::windowCreated(const char* title, WindowProc proc, void* user) {
  title_ = title;
  windowProc_ = proc;
  windowUser_ = user;
  if (windowProc_) windowProc_(windowUser_, Message{MessageType::Create, 0, MessageTarget::MainWindow});
}

void WindowUiPlatform::windowChanged() {
  needsPresent_ = true;
  idlePolls_ = 0;
}

bool WindowUiPlatform::clickJustDispatched() {
  // The click wait polls the buttons between sleeps; a shorter sleep only
  // means one more pass of the wait.
  if (!buttonDispatched_) return false;
  idlePolls_ = 0;
  buttonDispatched_ = false;
  if (needsPresent_ && windowOpen() && millisecondsUntilPresent() == 0) presentNow();
  return true;
}

// Messages ------------------------------------------------------------------

bool WindowUiPlatform::pumpDueWhileBusy() { return millisecondsNow() - lastWaitAt_ >= kBusyPumpMs; }

bool WindowUiPlatform::peekMessage() {
  markWaited();
  presentIfDue();
  pollInput();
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
    waitForInput(idlePolls_ >= kPollsBeforeLongYield ? kLongYieldMs : 1);
    if (!queue_.empty()) idlePolls_ = 0;
  }
  return !queue_.empty();
}

bool WindowUiPlatform::getMessage(Message& message) {
  while (queue_.empty()) {
    if (!windowOpen()) {
      message = Message{MessageType::Quit, 0, MessageTarget::MainWindow};
      return false;  // nothing could ever arrive
    }
    presentIfDue();
    waitForInput(modalWaitMs());
  }
  message = queue_.front();
  queue_.pop_front();
  if (message.type == MessageType::LeftButtonDown) releaseDue_ = MessageType::LeftButtonUp;
  if (message.type == MessageType::RightButtonDown) releaseDue_ = MessageType::RightButtonUp;
  return message.type != MessageType::Quit;
}

void WindowUiPlatform::dispatchMessage(const Message& message) {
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

void WindowUiPlatform::post(MessageType type, uint32_t param, MessageTarget target) {
  queue_.push_back(Message{type, param, target});
}

void WindowUiPlatform::postPaint() {
  // One paint repaints everything: never two waiting.
  const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                   [](const Message& m) { return m.type == MessageType::Paint; });
  if (!waiting) post(MessageType::Paint);
}

// Menu ----------------------------------------------------------------------

void WindowUiPlatform::checkMenuItem(uint32_t id, bool checked) {
  menu_.setChecked(id, checked);
  uiChanged();
}

void WindowUiPlatform::enableMenuItem(uint32_t id, bool enabled) {
  menu_.setEnabled(id, enabled);
  uiChanged();
}

// While a menu is open the program waits in it, as the old desktop's menus
// did; paints and music notifications still reach the window procedure.
void WindowUiPlatform::runMenuLoop() {
  // The window procedure may set the items' texts before they show.
  dispatchMessage(Message{MessageType::MenuOpening, 0, MessageTarget::MainWindow});
  uiChanged();
  while (menu_.active() && windowOpen()) {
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
    waitForInput(modalWaitMs());
  }
  uiChanged();
}

// Message boxes -------------------------------------------------------------

int WindowUiPlatform::messageBox(const std::string& text, const std::string& caption, uint32_t type) {
  return runMessageBox(text, caption, type, false);
}

int WindowUiPlatform::runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp) {
  if (!windowOpen()) return kIdOk;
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
    waitForInput(modalWaitMs());
  }
  const int answer = box->answer();
  if (helpBox_ == box) helpBox_ = nullptr;
  boxes_.erase(std::find_if(boxes_.begin(), boxes_.end(), [box](const auto& open) { return open.get() == box; }));
  uiChanged();
  return answer;
}

std::string WindowUiPlatform::helpText(bool withGamepad) const {
  return std::string(kUiHelpLeftClick) + "\n" + kUiHelpRightClick + "\n" + kUiHelpReadKeys + "\n" + kUiHelpBacklog +
         "\n" + kUiHelpChoiceKeys + "\n" + kUiHelpFastForward + "\n" + kUiHelpScreenshot + "\n" + kUiHelpCopyText +
         "\n" + kUiHelpAuto + "\n" + kUiHelpVolume + "\n" + (withGamepad ? std::string(kUiHelpGamepad) + "\n" : "") +
         kUiHelpMenu + "\n" + kUiHelpFullScreen;
}

void WindowUiPlatform::closeHelp(const char*) {
  if (helpBox_) helpBox_->setAnswer(kIdOk);
}

// Choice dialog ---------------------------------------------------------------

bool WindowUiPlatform::createButtonDialog(const std::string& caption, int outerWidth, int outerHeight,
                                          DialogProc proc, void* user) {
  if (!windowOpen()) return false;
  destroyButtonDialog();
  dialog_.emplace(caption, outerWidth, outerHeight, kPictureWidth, kPictureHeight);
  dialogProc_ = proc;
  dialogUser_ = user;
  uiChanged();
  if (proc) proc(user, Message{MessageType::DialogInit, 0, MessageTarget::Dialog});
  return true;
}

bool WindowUiPlatform::addDialogButton(const DialogButton& button) {
  if (!dialog_) return false;
  dialog_->addButton(button);
  uiChanged();
  return true;
}

void WindowUiPlatform::destroyButtonDialog() {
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

void WindowUiPlatform::pressDialogButton(uint32_t id) { post(MessageType::DialogCommand, id, MessageTarget::Dialog); }

// Keys ------------------------------------------------------------------------

// A pad button does what its key or mouse button does: the d-pad, A and B
// work the menu, the boxes and the choice dialog as the arrows, Enter and
// Escape do; elsewhere A and B are the mouse's buttons and Start opens the menu bar.
void WindowUiPlatform::padButton(PadButton button, bool down) {
  altAlone_ = false;
  // A release always reaches the window, whatever opened meanwhile, so a
  // press never sticks.
  if (!down && (button == PadButton::A || button == PadButton::B)) {
    post(button == PadButton::A ? MessageType::LeftButtonUp : MessageType::RightButtonUp);
    return;
  }
  const Key focusKey = focusKeyOf(button);
  std::optional<desktop::UiKey> uiKey;
  switch (focusKey) {
    case Key::Return: uiKey = desktop::UiKey::Enter; break;
    case Key::Escape: uiKey = desktop::UiKey::Escape; break;
    case Key::Up: uiKey = desktop::UiKey::Up; break;
    case Key::Down: uiKey = desktop::UiKey::Down; break;
    case Key::Left: uiKey = desktop::UiKey::Left; break;
    case Key::Right: uiKey = desktop::UiKey::Right; break;
    default: break;
  }
  if (!boxes_.empty()) {
    if (down && uiKey) boxes_.back()->key(*uiKey);
    uiChanged();
    return;
  }
  if (menu_.active()) {
    if (down && button == PadButton::Start) {
      menu_.close();
    } else if (down && uiKey) {
      if (const auto chosen = menu_.key(*uiKey, 0)) post(MessageType::Command, *chosen);
    }
    uiChanged();
    return;
  }
  if (down && button == PadButton::Start) {
    menu_.toggleBarSelection();
    uiChanged();
    if (menu_.active()) runMenuLoop();
    return;
  }
  if (dialogTakesInput() && (uiKey || button == PadButton::B)) {
    // B has nothing to cancel in the choice dialog: a choice must be made.
    if (down && uiKey && *uiKey != desktop::UiKey::Escape) {
      if (const auto pressed = dialog_->key(*uiKey)) pressDialogButton(*pressed);
    }
    uiChanged();
    return;
  }
  if (button == PadButton::A) {
    post(MessageType::LeftButtonDown);
  } else if (button == PadButton::B) {
    post(MessageType::RightButtonDown);
  } else if (const Key key = readingKeyOf(button); key != Key::Unknown) {
    post(down ? MessageType::KeyDown : MessageType::KeyUp, uint32_t(key));
  }
}

void WindowUiPlatform::keyUp(WindowKey key) {
  // Ctrl's release always arrives, whatever is open, so fast-forward never sticks.
  if (key == WindowKey::Ctrl) post(MessageType::KeyUp, uint32_t(Key::Ctrl));
  if (key == WindowKey::Alt && altAlone_) {
    altAlone_ = false;
    if (boxes_.empty()) {
      menu_.toggleBarSelection();
      if (menu_.active()) runMenuLoop();
      uiChanged();
    }
  }
}

void WindowUiPlatform::keyDown(const KeyStroke& stroke) {
  const WindowKey key = stroke.key;
  const bool alt = stroke.alt;
  if (key == WindowKey::Alt) {
    if (!stroke.repeat) altAlone_ = true;
    return;
  }
  altAlone_ = false;

  if ((alt && key == WindowKey::Enter) || key == WindowKey::F11) {
    if (!stroke.repeat) toggleFullScreen();
    needsPresent_ = true;
    return;
  }
  if ((key == WindowKey::F12 || key == WindowKey::PrintScreen) && !stroke.repeat) {
    takeScreenshot();
    return;
  }
  if (!boxes_.empty()) {
    desktop::MessageBoxView& box = *boxes_.back();
    if (alt && key == WindowKey::F4) {
      box.dismiss();
    } else if (const auto uiKey = uiKeyOf(key); uiKey && *uiKey != UiKey::Letter) {
      box.key(*uiKey);
    }
    uiChanged();
    return;
  }
  if (alt && key == WindowKey::F4) {
    menu_.close();
    post(MessageType::Close);
    return;
  }
  if (menu_.active()) {
    if (const auto uiKey = uiKeyOf(key)) {
      if (const auto chosen = menu_.key(*uiKey, stroke.letter)) post(MessageType::Command, *chosen);
    }
    uiChanged();
    return;
  }
  if (dialogTakesInput() && !alt) {
    // The choice dialog takes the arrows, Enter, Space and the digits: any
    // button can be pressed from the keyboard.
    std::optional<uint32_t> pressed;
    bool taken = true;
    if (key == WindowKey::Digit) {
      pressed = dialog_->pressNumber(stroke.digit);
    } else if (const auto uiKey = key == WindowKey::Space ? std::optional(UiKey::Enter) : uiKeyOf(key);
               uiKey && *uiKey != UiKey::Escape && *uiKey != UiKey::Letter) {
      pressed = dialog_->key(*uiKey);
    } else {
      taken = false;
    }
    if (pressed) pressDialogButton(*pressed);
    if (taken) {
      uiChanged();
      return;
    }
  }
  const Key playerKey = playerKeyOf(stroke);
  if (playerKey != Key::Unknown && !alt) {
    // A held key repeats: only the arrows scroll on; a page must not fly by.
    const bool repeats = playerKey == Key::Up || playerKey == Key::Down;
    if (!stroke.repeat || repeats) post(MessageType::KeyDown, uint32_t(playerKey));
    return;
  }
  std::optional<uint32_t> chosen;
  if (alt && key == WindowKey::Letter) {
    chosen = menu_.openByMnemonic(stroke.letter);
  } else if (key == WindowKey::F10) {
    menu_.toggleBarSelection();
  }
  if (chosen) post(MessageType::Command, *chosen);
  if (menu_.active()) runMenuLoop();
}

void WindowUiPlatform::focusLost() {
  altAlone_ = false;
  if (menu_.active()) menu_.close();
}

// Mouse -----------------------------------------------------------------------

void WindowUiPlatform::wheel(int notches) {
  // The wheel scrolls a choice dialog taller than the window.
  if (!boxes_.empty() || menu_.active()) return;
  if (dialogTakesInput() && dialogScrolls()) {
    if (dialog_->scroll(-notches)) uiChanged();
    return;
  }
  // Elsewhere the window procedure hears of each notch.
  for (int i = 0; i < std::abs(notches); ++i) post(MessageType::MouseWheel, notches > 0 ? kWheelUp : kWheelDown);
}

void WindowUiPlatform::mouse(PointerAction action, int x, int y, bool inPicture) {
  if (action != PointerAction::Move) altAlone_ = false;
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

void WindowUiPlatform::mouseForWindow(PointerAction action, bool inClient) {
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

void WindowUiPlatform::mouseNormal(PointerAction action, int x, int y, bool inClient) {
  if (dialogTakesInput() && (dialog_->capturing() || dialog_->bounds().contains(x, y))) {
    // Everything over the dialog is the dialog's, and a held button keeps the mouse.
    if (action == PointerAction::LeftDown) dialog_->pointerDown(x, y);
    if (action == PointerAction::Move) dialog_->pointerMove(x, y);
    if (action == PointerAction::LeftUp) {
      if (const auto clicked = dialog_->pointerUp(x, y)) pressDialogButton(*clicked);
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

void WindowUiPlatform::mouseForMenu(PointerAction action, int x, int y) {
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

void WindowUiPlatform::mouseForBox(PointerAction action, int x, int y, bool inClient) {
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

void WindowUiPlatform::updatePointer(int x, int y, bool inPicture) {
  const bool overDialog = dialogTakesInput() && dialog_->bounds().contains(x, y);
  const bool inClient =
      inPicture && y >= desktop::MenuBar::kHeight && boxes_.empty() && !menu_.active() && !overDialog;
  // Over the menu, the boxes and the dialog the pointer is always the arrow.
  showWaitPointer(inClient && cursor_ == Cursor::Wait);
}

// Presentation ----------------------------------------------------------------

uint32_t WindowUiPlatform::millisecondsUntilPresent() const {
  if (presentCount_ == 0) return 0;
  const uint64_t since = microsecondsNow() - lastPresent_;
  if (since >= refreshMicroseconds_) return 0;
  return uint32_t((refreshMicroseconds_ - since + 999) / 1000);
}

uint32_t WindowUiPlatform::modalWaitMs() const {
  return needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs;
}

void WindowUiPlatform::presentIfDue() {
  if (!needsPresent_ || !windowOpen()) return;
  if (millisecondsUntilPresent() > 0) return;
  presentNow();
}

void WindowUiPlatform::presentNow() {
  if (!windowOpen()) return;
  compose();
  showPicture(picture_.data());
  lastPresent_ = microsecondsNow();
  needsPresent_ = false;
  ++presentCount_;
}

void WindowUiPlatform::compose() {
  desktop::Canvas canvas(RgbView{picture_.data(), kPictureWidth, kPictureHeight});
  menu_.drawBar(canvas);
  std::copy(frame_.begin(), frame_.end(), picture_.begin() + ptrdiff_t(kPictureWidth) * desktop::MenuBar::kHeight);
  const uint64_t now = millisecondsNow();
  markerLit_ = marker_.lit(now) && !backlogOpen_;
  if (markerLit_) marker_.draw(canvas, desktop::MenuBar::kHeight, now);
  if (dialog_ && !backlogOpen_) dialog_->draw(canvas);
  menu_.drawPopups(canvas);
  for (const auto& box : boxes_) box->draw(canvas);
  notice_.draw(canvas, kPictureWidth, desktop::MenuBar::kHeight, now);
}

void WindowUiPlatform::setMenuItemText(uint32_t id, const std::string& text) {
  menu_.setText(id, text);
  uiChanged();
}

// Overlays ------------------------------------------------------------------

void WindowUiPlatform::clickWaitBegan(const ClickWaitPage& page) {
  const char* setting = std::getenv("RINKADEN_MARKER");
  const bool turnedOff = !pageEndMarkerWanted_ || (setting && std::string(setting) == "0");
  if (turnedOff || !page.hasText) return;
  marker_.show(page.endX, page.endY, page.lineHeight, millisecondsNow());
  uiChanged();
}

void WindowUiPlatform::clickWaitEnded() {
  if (!marker_.shown()) return;
  marker_.hide();
  uiChanged();
}

void WindowUiPlatform::showNotice(const std::string& utf8) {
  notice_.show(cp932FromUtf8(utf8), millisecondsNow());
  uiChanged();
}

void WindowUiPlatform::backlogChanged(bool open, int) {
  // The backlog covers the page and the choice dialog; both come back as they were.
  backlogOpen_ = open;
  uiChanged();
}

bool WindowUiPlatform::dialogScrolls() const {
  const desktop::Rect shown = dialog_->bounds();
  return dialog_->scrolled() > 0 || shown.y < 0 || shown.bottom() > kPictureHeight;
}

uint32_t WindowUiPlatform::millisecondsUntilOverlayChange() const {
  const uint64_t now = millisecondsNow();
  uint64_t wait = UINT32_MAX;
  if (marker_.shown() && !backlogOpen_) wait = marker_.millisecondsUntilBlink(now);
  if (notice_.shown(now)) wait = std::min(wait, notice_.millisecondsLeft(now));
  return uint32_t(wait);
}

void WindowUiPlatform::updateOverlays() {
  const uint64_t now = millisecondsNow();
  if (marker_.shown() && (marker_.lit(now) && !backlogOpen_) != markerLit_) uiChanged();
  if (notice_.expire(now)) uiChanged();
}

}  // namespace rk
