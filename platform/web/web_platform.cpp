#include "platform/web/web_platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/cp932_text.hpp"
#include "platform/keys.hpp"
#include "platform/web/json_fields.hpp"
#include "platform/window_ui/changed_areas.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk {

namespace {

// As on the desktop: after this many empty polls in a row a poll yields to
// the browser for a millisecond (input wakes it early), and after more a
// little longer, so busy waits cost little and the page stays responsive.
constexpr int kPollsBeforeYield = 50;
constexpr int kPollsBeforeLongYield = 500;
constexpr uint32_t kLongYieldMs = 4;
constexpr uint32_t kModalWaitMs = 10;
// A click wait that only the page's input can end (which wakes it at once)
// looks again this often, not every 10 ms: each look costs the page a timer
// and a return into the program.
constexpr uint32_t kIdleClickWaitMs = 50;
// The canvas gets at most one picture a display refresh.
constexpr double kRefreshMs = 1000.0 / 60.0;
// A story that runs on without waiting pumps this often, so the page stays alive.
constexpr double kBusyPumpMs = 10;

// The page's key codes (KeyboardEvent.keyCode).
enum : int {
  kCodeTab = 9,
  kCodeEnter = 13,
  kCodeCtrl = 17,
  kCodeAlt = 18,
  kCodeEscape = 27,
  kCodeSpace = 32,
  kCodePageUp = 33,
  kCodePageDown = 34,
  kCodeLeft = 37,
  kCodeUp = 38,
  kCodeRight = 39,
  kCodeDown = 40,
  kCode1 = 49,
  kCode9 = 57,
  kCodeA = 65,
  kCodeC = 67,
  kCodeZ = 90,
  kCodeF4 = 115,
  kCodeF10 = 121,
  kCodeF11 = 122,
  kCodeF12 = 123,
};

bool isLetter(int code) { return code >= kCodeA && code <= kCodeZ; }
char lowerLetter(int code) { return char('a' + (code - kCodeA)); }

std::optional<desktop::UiKey> uiKeyOf(int code) {
  switch (code) {
    case kCodeLeft: return desktop::UiKey::Left;
    case kCodeRight: return desktop::UiKey::Right;
    case kCodeUp: return desktop::UiKey::Up;
    case kCodeDown: return desktop::UiKey::Down;
    case kCodeEnter: return desktop::UiKey::Enter;
    case kCodeEscape: return desktop::UiKey::Escape;
    default:
      if (isLetter(code)) return desktop::UiKey::Letter;
      return std::nullopt;
  }
}

// The keys the window procedure hears about.
Key playerKeyOf(int code) {
  switch (code) {
    case kCodeEnter: return Key::Return;
    case kCodeSpace: return Key::Space;
    case kCodeEscape: return Key::Escape;
    case kCodePageUp: return Key::PageUp;
    case kCodePageDown: return Key::PageDown;
    case kCodeUp: return Key::Up;
    case kCodeDown: return Key::Down;
    case kCodeLeft: return Key::Left;
    case kCodeRight: return Key::Right;
    case kCodeTab: return Key::Tab;
    case kCodeCtrl: return Key::Ctrl;
    case kCodeC: return Key::C;
    default:
      if (code >= kCode1 && code <= kCode9) return Key(uint32_t(Key::Digit1) + uint32_t(code - kCode1));
      return Key::Unknown;
  }
}

}  // namespace

WebPlatform::WebPlatform(std::unique_ptr<SettingsStore> store, SaveImporter importer)
    : frame_(size_t(kScreenWidth) * kScreenHeight, 0),
      picture_(size_t(kPictureWidth) * kPictureHeight, 0),
      shown_(size_t(kPictureWidth) * kPictureHeight, 0xFFFFFFFFu),
      rgba_(size_t(kPictureWidth) * kPictureHeight * 4, 0),
      menu_(desktop::gameMenu(), kPictureWidth, kPictureHeight),
      store_(std::move(store)),
      importer_(std::move(importer)) {}

// Clock ---------------------------------------------------------------------

uint32_t WebPlatform::tickCount() { return uint32_t(uint64_t(web::nowMilliseconds())); }

void WebPlatform::sleepInClickWait(uint32_t milliseconds) {
  // Right after a click the player waits for the next page: give way at once.
  if (buttonDispatched_) {
    idlePolls_ = 0;
    buttonDispatched_ = false;
    presentIfDue();
    return;
  }
  // Only fast-forward ends a click wait by the clock; otherwise it ends by
  // input, and input comes to the wait as soon as the page has it.
  if (!fastForward_ && queue_.empty() && !needsPresent_ && milliseconds < kIdleClickWaitMs) {
    idlePolls_ = 0;
    if (!pollInput()) web::waitForInput(kIdleClickWaitMs);
    return;
  }
  sleep(milliseconds);
}

void WebPlatform::sleep(uint32_t milliseconds) {
  idlePolls_ = 0;
  buttonDispatched_ = false;
  const double deadline = web::nowMilliseconds() + milliseconds;
  // What was drawn shows first, within the sleep when the refresh allows.
  if (needsPresent_ && windowOpen_) {
    const uint32_t wait = millisecondsUntilPresent();
    if (wait == 0) {
      presentNow();
    } else if (wait <= milliseconds) {
      web::waitForInput(0);  // input waits in the page's queue; only time passes
      while (web::nowMilliseconds() - lastPresent_ < kRefreshMs) web::waitForInput(1);
      presentNow();
    }
  }
  // Always yield once, so the page can paint and take input.
  do {
    const double left = deadline - web::nowMilliseconds();
    web::waitForInput(left > 0 ? uint32_t(left + 0.5) : 0);
  } while (web::nowMilliseconds() < deadline);
  lastWaitAt_ = web::nowMilliseconds();
}

// Window ----------------------------------------------------------------------

bool WebPlatform::createMainWindow(const char*, const char* title, WindowProc proc, void* user) {
  title_ = title;
  windowOpen_ = true;
  windowProc_ = proc;
  windowUser_ = user;
  if (windowProc_) windowProc_(windowUser_, Message{MessageType::Create, 0, MessageTarget::MainWindow});
  return true;
}

void WebPlatform::showMainWindow() {
  postPaint();
  presentNow();
}

void WebPlatform::windowChanged() {
  needsPresent_ = true;
  idlePolls_ = 0;
}

// Messages ------------------------------------------------------------------

bool WebPlatform::pumpDueWhileBusy() { return web::nowMilliseconds() - lastWaitAt_ >= kBusyPumpMs; }

bool WebPlatform::peekMessage() {
  lastWaitAt_ = web::nowMilliseconds();
  presentIfDue();
  pollInput();
  // A press and its release that came together end in two pump steps, so
  // the engine, which looks at the button flags between steps, sees the button down.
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

bool WebPlatform::getMessage(Message& message) {
  while (queue_.empty()) {
    presentIfDue();
    waitForInput(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  message = queue_.front();
  queue_.pop_front();
  if (message.type == MessageType::LeftButtonDown) releaseDue_ = MessageType::LeftButtonUp;
  if (message.type == MessageType::RightButtonDown) releaseDue_ = MessageType::RightButtonUp;
  return message.type != MessageType::Quit;
}

void WebPlatform::dispatchMessage(const Message& message) {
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

void WebPlatform::postQuitMessage() { post(MessageType::Quit); }

void WebPlatform::post(MessageType type, uint32_t param, MessageTarget target) {
  queue_.push_back(Message{type, param, target});
}

void WebPlatform::postPaint() {
  const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                   [](const Message& m) { return m.type == MessageType::Paint; });
  if (!waiting) post(MessageType::Paint);
}

// Menu ----------------------------------------------------------------------

void WebPlatform::checkMenuItem(uint32_t id, bool checked) {
  const desktop::MenuItem* item = menu_.find(id);
  const bool changed = item && item->checked != checked;
  menu_.setChecked(id, checked);
  if (changed)
    web::event("menu", web::JsonFields().number("id", id).flag("checked", checked).flag("enabled", item->enabled).json());
  uiChanged();
}

void WebPlatform::enableMenuItem(uint32_t id, bool enabled) {
  const desktop::MenuItem* item = menu_.find(id);
  const bool changed = item && item->enabled != enabled;
  menu_.setEnabled(id, enabled);
  if (changed)
    web::event("menu", web::JsonFields().number("id", id).flag("checked", item->checked).flag("enabled", enabled).json());
  uiChanged();
}

void WebPlatform::setMenuItemText(uint32_t id, const std::string& text) {
  menu_.setText(id, text);
  uiChanged();
}

// While a menu is open the program waits in it; paints and music
// notifications still reach the window procedure.
void WebPlatform::runMenuLoop() {
  dispatchMessage(Message{MessageType::MenuOpening, 0, MessageTarget::MainWindow});
  uiChanged();
  while (menu_.active()) {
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
    waitForInput(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  uiChanged();
}

// Message boxes -------------------------------------------------------------

int WebPlatform::messageBox(const std::string& text, const std::string& caption, uint32_t type) {
  const int answer = runMessageBox(text, caption, type, false);
  web::event("msgbox", web::JsonFields()
                           .number("type", type)
                           .text("caption", utf8FromCp932(caption))
                           .text("text", utf8FromCp932(text))
                           .text("answer", answer == kIdOk ? "ok" : "cancel")
                           .json());
  return answer;
}

int WebPlatform::runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp) {
  if (!windowOpen_) return kIdOk;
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
    waitForInput(needsPresent_ ? std::max(1u, millisecondsUntilPresent()) : kModalWaitMs);
  }
  const int answer = box->answer();
  if (helpBox_ == box) helpBox_ = nullptr;
  boxes_.erase(std::find_if(boxes_.begin(), boxes_.end(), [box](const auto& open) { return open.get() == box; }));
  uiChanged();
  return answer;
}

// Choice dialog ---------------------------------------------------------------

bool WebPlatform::createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                                     void* user) {
  if (!windowOpen_) return false;
  destroyButtonDialog();
  dialog_.emplace(caption, outerWidth, outerHeight, kPictureWidth, kPictureHeight);
  dialogProc_ = proc;
  dialogUser_ = user;
  dialogButtons_.clear();
  uiChanged();
  if (proc) proc(user, Message{MessageType::DialogInit, 0, MessageTarget::Dialog});
  if (!dialog_) return true;  // the procedure closed it again
  presentNow();
  std::vector<std::string> options;
  for (const DialogButton& button : dialogButtons_) options.push_back(utf8FromCp932(button.text));
  web::event("choice", web::JsonFields().texts("options", options).number("width", outerWidth).number("height", outerHeight).json());
  return true;
}

bool WebPlatform::addDialogButton(const DialogButton& button) {
  if (!dialog_) return false;
  dialog_->addButton(button);
  dialogButtons_.push_back(button);
  uiChanged();
  return true;
}

void WebPlatform::destroyButtonDialog() {
  if (!dialog_) return;
  const DialogProc proc = dialogProc_;
  void* user = dialogUser_;
  dialog_.reset();
  dialogProc_ = nullptr;
  dialogUser_ = nullptr;
  std::erase_if(queue_, [](const Message& m) { return m.target == MessageTarget::Dialog; });
  uiChanged();
  if (proc) proc(user, Message{MessageType::DialogDestroy, 0, MessageTarget::Dialog});
}

void WebPlatform::pressDialogButton(uint32_t id) {
  post(MessageType::DialogCommand, id, MessageTarget::Dialog);
  for (size_t i = 0; i < dialogButtons_.size(); ++i) {
    if (dialogButtons_[i].id == id) web::event("chosen", web::JsonFields().number("index", int64_t(i) + 1).json());
  }
}

// Cursor and help -----------------------------------------------------------

Cursor WebPlatform::setCursor(Cursor cursor) {
  const Cursor previous = cursor_;
  cursor_ = cursor;
  // The click wait shows the wait cursor from its start to its end.
  if (cursor == Cursor::Wait && !clickWaitShown_) {
    clickWaitShown_ = true;
    presentNow();  // what the player reads is on the canvas when automation hears of the wait
    web::event("clickwait");
  }
  if (cursor != Cursor::Wait) clickWaitShown_ = false;
  updatePointer();
  return previous;
}

void WebPlatform::openHelp(const char*) {
  const std::string text = std::string(kUiHelpLeftClick) + "\n" + kUiHelpRightClick + "\n" + kUiHelpReadKeys + "\n" +
                           kUiHelpBacklog + "\n" + kUiHelpChoiceKeys + "\n" + kUiHelpFastForward + "\n" +
                           kUiHelpScreenshot + "\n" + kUiHelpCopyText + "\n" + kUiHelpMenu + "\n" +
                           kUiHelpFullScreen;
  runMessageBox(text, title_ + kUiHelpCaption, kMbIconInformation, true);
}

void WebPlatform::closeHelp(const char*) {
  if (helpBox_) helpBox_->setAnswer(kIdOk);
}

// Wave audio ------------------------------------------------------------------

uint32_t WebPlatform::openWave(const char* name, uint32_t& device) {
  const std::string piece = name ? name : "";
  const uint32_t error = audio_.open(piece, device);
  web::JsonFields fields;
  fields.text("op", "open").text("name", utf8FromCp932(piece)).number("device", device);
  if (error) fields.number("error", error);
  web::event("audio", fields.json());
  return error;
}

uint32_t WebPlatform::playWave(uint32_t device, WavePlay how) {
  const uint32_t error = audio_.play(device, how != WavePlay::Wait);
  web::event("audio", web::JsonFields()
                          .text("op", "play")
                          .text("name", utf8FromCp932(audio_.name(device)))
                          .number("device", device)
                          .flag("loop", how != WavePlay::Wait)
                          .json());
  if (error || how != WavePlay::Wait) return error;
  // A sound played to its end holds the engine; input waits in the page's queue.
  presentNow();
  while (audio_.playing(device)) {
    web::waitForInput(2);
    web::PageInput input;
    std::vector<web::PageInput> held;
    while (web::takeInput(input)) {
      if (input.kind == web::InputKind::PieceEnded)
        audio_.ended(input.a);
      else
        held.push_back(input);
    }
    for (const web::PageInput& later : held) handleInput(later);
  }
  return 0;
}

uint32_t WebPlatform::closeWave(uint32_t device) {
  web::event("audio", web::JsonFields()
                          .text("op", "close")
                          .text("name", utf8FromCp932(audio_.name(device)))
                          .number("device", device)
                          .json());
  return audio_.close(device);
}

// Conveniences ----------------------------------------------------------------

void WebPlatform::fastForwardChanged(bool on) {
  fastForward_ = on;
  web::event("fastforward", web::JsonFields().flag("on", on).json());
}

void WebPlatform::backlogChanged(bool open, int lines) {
  web::event("backlog", web::JsonFields().text("op", open ? "open" : "close").number("lines", lines).json());
}

void WebPlatform::setClipboardText(const std::string& utf8) {
  web::setClipboard(utf8);
  web::event("clipboard", web::JsonFields().text("text", utf8).json());
}

// The engine's picture without the menu bar, as a PNG download.
void WebPlatform::takeScreenshot() {
  std::vector<uint8_t> rgba(frame_.size() * 4);
  for (size_t i = 0; i < frame_.size(); ++i) {
    rgba[i * 4 + 0] = uint8_t(frame_[i] >> 16);
    rgba[i * 4 + 1] = uint8_t(frame_[i] >> 8);
    rgba[i * 4 + 2] = uint8_t(frame_[i]);
    rgba[i * 4 + 3] = 255;
  }
  web::downloadPng(rgba.data(), kScreenWidth, kScreenHeight);
  web::event("screenshot", web::JsonFields().text("file", "rinkaden.png").json());
}

// Page input ----------------------------------------------------------------

bool WebPlatform::pollInput() {
  bool any = false;
  web::PageInput input;
  while (web::takeInput(input)) {
    handleInput(input);
    any = true;
  }
  return any;
}

void WebPlatform::waitForInput(uint32_t timeoutMs) {
  if (pollInput()) return;
  web::waitForInput(timeoutMs);
  pollInput();
}

void WebPlatform::handleInput(const web::PageInput& input) {
  switch (input.kind) {
    case web::InputKind::MouseMove: handleMouse(PointerAction::Move, input.a, input.b); break;
    case web::InputKind::MouseDown:
    case web::InputKind::MouseUp: {
      const bool down = input.kind == web::InputKind::MouseDown;
      if (input.c != 0 && input.c != 2) break;  // only the left and right buttons mean anything
      const bool left = input.c == 0;
      altAlone_ = false;
      handleMouse(left ? (down ? PointerAction::LeftDown : PointerAction::LeftUp)
                       : (down ? PointerAction::RightDown : PointerAction::RightUp),
                  input.a, input.b);
      break;
    }
    case web::InputKind::Wheel: handleWheel(input.a); break;
    case web::InputKind::KeyDown:
    case web::InputKind::KeyUp: handleKey(input); break;
    case web::InputKind::FocusLost:
      altAlone_ = false;
      if (menu_.active()) menu_.close();
      // Keys held when the page lost the focus never tell of their release.
      post(MessageType::KeyUp, uint32_t(Key::Ctrl));
      break;
    case web::InputKind::Quit:
      menu_.close();
      for (auto& box : boxes_) box->dismiss();
      postQuitMessage();
      break;
    case web::InputKind::PieceEnded: {
      uint32_t device = 0;
      if (audio_.ended(input.a, device)) post(MessageType::MusicNotify, device);
      break;
    }
    case web::InputKind::PointerLeft:
      pointerX_ = pointerY_ = -1;
      break;
    case web::InputKind::ImportSaves: {
      // Here, between the engine's steps, the store may write (and wait for the database).
      uint8_t* bytes = reinterpret_cast<uint8_t*>(uintptr_t(uint32_t(input.a)));
      const int slots = importer_ && bytes ? importer_(*store_, std::span<const uint8_t>(bytes, size_t(input.b))) : -1;
      std::free(bytes);
      web::event("import", web::JsonFields().number("slots", slots).json());
      break;
    }
  }
}

void WebPlatform::handleWheel(int notches) {
  // The wheel scrolls a choice dialog taller than the window.
  if (!boxes_.empty() || menu_.active()) return;
  if (dialog_) {
    if (dialog_->scroll(-notches)) uiChanged();
    return;
  }
  for (int i = 0; i < std::abs(notches); ++i) post(MessageType::MouseWheel, notches > 0 ? kWheelUp : kWheelDown);
}

void WebPlatform::handleKey(const web::PageInput& input) {
  const int code = input.a;
  const bool alt = (input.b & web::kKeyAlt) != 0;
  const bool repeat = (input.b & web::kKeyRepeat) != 0;
  // Ctrl's release always arrives, whatever is open, so fast-forward never sticks.
  if (input.kind == web::InputKind::KeyUp && code == kCodeCtrl) post(MessageType::KeyUp, uint32_t(Key::Ctrl));
  if (input.kind == web::InputKind::KeyUp) {
    if (code == kCodeAlt && altAlone_) {
      altAlone_ = false;
      if (boxes_.empty()) {
        menu_.toggleBarSelection();
        if (menu_.active()) runMenuLoop();
        uiChanged();
      }
    }
    return;
  }
  if (code == kCodeAlt) {
    if (!repeat) altAlone_ = true;
    return;
  }
  altAlone_ = false;

  if (code == kCodeF11) return;  // the page switches full screen itself (it needs the key's own event)
  if (code == kCodeF12 && !repeat) {
    takeScreenshot();
    return;
  }
  if (!boxes_.empty()) {
    desktop::MessageBoxView& box = *boxes_.back();
    if (alt && code == kCodeF4) {
      box.dismiss();
    } else if (const auto uiKey = uiKeyOf(code); uiKey && *uiKey != desktop::UiKey::Letter) {
      box.key(*uiKey);
    }
    uiChanged();
    return;
  }
  if (menu_.active()) {
    if (const auto uiKey = uiKeyOf(code)) {
      if (const auto chosen = menu_.key(*uiKey, isLetter(code) ? lowerLetter(code) : 0)) post(MessageType::Command, *chosen);
    }
    uiChanged();
    return;
  }
  if (dialog_ && !alt) {
    // The choice dialog takes the arrows, Enter, Space and the digits.
    std::optional<uint32_t> pressed;
    bool taken = true;
    if (code >= kCode1 && code <= kCode9) {
      pressed = dialog_->pressNumber(code - kCode1 + 1);
    } else if (const auto uiKey = code == kCodeSpace ? std::optional(desktop::UiKey::Enter) : uiKeyOf(code);
               uiKey && *uiKey != desktop::UiKey::Escape && *uiKey != desktop::UiKey::Letter) {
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
  const Key playerKey = playerKeyOf(code);
  if (playerKey != Key::Unknown && !alt) {
    // A held key repeats: only the arrows scroll on; a page must not fly by.
    const bool repeats = playerKey == Key::Up || playerKey == Key::Down;
    if (!repeat || repeats) post(MessageType::KeyDown, uint32_t(playerKey));
    return;
  }
  std::optional<uint32_t> chosen;
  if (alt && isLetter(code)) {
    chosen = menu_.openByMnemonic(lowerLetter(code));
  } else if (code == kCodeF10) {
    menu_.toggleBarSelection();
  }
  if (chosen) post(MessageType::Command, *chosen);
  if (menu_.active()) runMenuLoop();
}

void WebPlatform::handleMouse(PointerAction action, int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  const bool inPicture = x >= 0 && y >= 0 && x < kPictureWidth && y < kPictureHeight;
  const bool inClient = inPicture && y >= desktop::MenuBar::kHeight;
  if (!boxes_.empty()) {
    mouseForBox(action, x, y, inClient);
  } else if (menu_.active()) {
    mouseForMenu(action, x, y);
  } else {
    mouseNormal(action, x, y, inClient);
  }
  updatePointer();
}

void WebPlatform::mouseForWindow(PointerAction action, bool inClient) {
  if (!inClient) return;
  switch (action) {
    case PointerAction::Move:
      if (queue_.empty() || queue_.back().type != MessageType::MouseMove) post(MessageType::MouseMove);
      break;
    case PointerAction::LeftDown: post(MessageType::LeftButtonDown); break;
    case PointerAction::LeftUp: post(MessageType::LeftButtonUp); break;
    case PointerAction::RightDown: post(MessageType::RightButtonDown); break;
    case PointerAction::RightUp: post(MessageType::RightButtonUp); break;
  }
}

void WebPlatform::mouseNormal(PointerAction action, int x, int y, bool inClient) {
  if (dialog_ && (dialog_->capturing() || dialog_->bounds().contains(x, y))) {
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

void WebPlatform::mouseForMenu(PointerAction action, int x, int y) {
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

void WebPlatform::mouseForBox(PointerAction action, int x, int y, bool inClient) {
  desktop::MessageBoxView& box = *boxes_.back();
  if (box.capturing() || box.bounds().contains(x, y)) {
    if (action == PointerAction::LeftDown) box.pointerDown(x, y);
    if (action == PointerAction::Move) box.pointerMove(x, y);
    if (action == PointerAction::LeftUp) box.pointerUp(x, y);
    uiChanged();
    return;
  }
  mouseForWindow(action, inClient);
}

void WebPlatform::updatePointer() {
  const int x = pointerX_, y = pointerY_;
  const bool overDialog = dialog_ && dialog_->bounds().contains(x, y);
  const bool inClient = y >= desktop::MenuBar::kHeight && y < kPictureHeight && x >= 0 && x < kPictureWidth &&
                        boxes_.empty() && !menu_.active() && !overDialog;
  web::setWaitPointer(inClient && cursor_ == Cursor::Wait);
}

// Presentation ----------------------------------------------------------------

uint32_t WebPlatform::millisecondsUntilPresent() const {
  const double since = web::nowMilliseconds() - lastPresent_;
  if (since >= kRefreshMs) return 0;
  return uint32_t(kRefreshMs - since + 0.999);
}

void WebPlatform::presentIfDue() {
  if (!needsPresent_ || !windowOpen_) return;
  if (web::nowMilliseconds() - lastPresent_ < kRefreshMs) return;
  presentNow();
}

void WebPlatform::presentNow() {
  if (!windowOpen_) return;
  compose();
  // Only what changed travels to the canvas.
  for (const desktop::Rect& rect : desktop::takeChanges(picture_.data(), shown_.data(), kPictureWidth, kPictureHeight)) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const uint32_t* from = &shown_[size_t(y) * kPictureWidth + size_t(rect.x)];
      uint8_t* to = &rgba_[(size_t(y) * kPictureWidth + size_t(rect.x)) * 4];
      for (int x = 0; x < rect.width; ++x, to += 4) {
        to[0] = uint8_t(from[x] >> 16);
        to[1] = uint8_t(from[x] >> 8);
        to[2] = uint8_t(from[x]);
        to[3] = 255;
      }
    }
    web::present(rgba_.data(), kPictureWidth, kPictureHeight, rect.x, rect.y, rect.width, rect.height);
  }
  lastPresent_ = web::nowMilliseconds();
  needsPresent_ = false;
}

void WebPlatform::compose() {
  desktop::Canvas canvas(RgbView{picture_.data(), kPictureWidth, kPictureHeight});
  menu_.drawBar(canvas);
  std::copy(frame_.begin(), frame_.end(), picture_.begin() + ptrdiff_t(kPictureWidth) * desktop::MenuBar::kHeight);
  if (dialog_) dialog_->draw(canvas);
  menu_.drawPopups(canvas);
  for (const auto& box : boxes_) box->draw(canvas);
}

}  // namespace rk
