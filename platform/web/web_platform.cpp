/*
 * Runs the window-UI platform in the browser. The engine's picture reaches the canvas as changed
 * rectangles. Queued page input is drained into the shared mouse, wheel, key and pad handlers, and
 * waits yield to the browser through the page's timed wait. Menu changes, message boxes, the
 * choice dialog, audio, volume, backlog, clipboard and screenshots also send an event naming what
 * happened. Wave pieces go through WebAudio; a piece played to its end loops here until it stops
 * playing, and the input that comes meanwhile is handled afterwards.
 */
#include "platform/web/web_platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/cp932_text.hpp"
#include "platform/keys.hpp"
#include "platform/pad_buttons.hpp"
#include "platform/web/json_fields.hpp"
#include "platform/window_ui/changed_areas.hpp"
#include "platform/window_ui/ui_texts.hpp"

namespace rk {

namespace {

// A click wait that only the page's input can end (which wakes it at once)
// sleeps until input comes, looking again only this often: each look costs
// the page a timer and a return into the program (Asyncify), and twenty
// looks a second kept the renderer near 1 % of a core doing nothing.
constexpr uint32_t kIdleClickWaitMs = 1000;
// The canvas gets at most one picture a display refresh.
constexpr uint64_t kRefreshMicroseconds = 1000000 / 60;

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
  kCodeM = 77,
  kCodeKeypadPlus = 107,
  kCodeKeypadMinus = 109,
  kCodeEqualsFirefox = 61,
  kCodeMinusFirefox = 173,
  kCodeEquals = 187,
  kCodeMinus = 189,
  kCodeZ = 90,
  kCodeF4 = 115,
  kCodeF10 = 121,
  kCodeF11 = 122,
  kCodeF12 = 123,
};

// The pointer's "gone" position of -1, -1 falls outside, as does anything past the picture's width
// or height.
bool inPicture(int x, int y) {
  return x >= 0 && y >= 0 && x < WindowUiPlatform::kPictureWidth && y < WindowUiPlatform::kPictureHeight;
}

// The key as the window tells keys apart.
desktop::WindowKey windowKeyOf(int code) {
  using desktop::WindowKey;
  switch (code) {
    case kCodeAlt: return WindowKey::Alt;
    case kCodeCtrl: return WindowKey::Ctrl;
    case kCodeEnter: return WindowKey::Enter;
    case kCodeSpace: return WindowKey::Space;
    case kCodeEscape: return WindowKey::Escape;
    case kCodeTab: return WindowKey::Tab;
    case kCodePageUp: return WindowKey::PageUp;
    case kCodePageDown: return WindowKey::PageDown;
    case kCodeLeft: return WindowKey::Left;
    case kCodeRight: return WindowKey::Right;
    case kCodeUp: return WindowKey::Up;
    case kCodeDown: return WindowKey::Down;
    case kCodeF4: return WindowKey::F4;
    case kCodeF10: return WindowKey::F10;
    case kCodeF11: return WindowKey::F11;
    case kCodeF12: return WindowKey::F12;
    case kCodeMinus:
    case kCodeMinusFirefox:
    case kCodeKeypadMinus: return WindowKey::Minus;
    case kCodeEquals:  // plus with Shift
    case kCodeEqualsFirefox:
    case kCodeKeypadPlus: return WindowKey::Plus;
    default:
      // Codes 65 to 90 are letters; for example, 67 becomes Letter, and handleKey turns it into
      // 'c'.
      if (code >= kCodeA && code <= kCodeZ) return WindowKey::Letter;
      // Only digits 1 to 9 count; code 48, the digit 0, falls to Other.
      if (code >= kCode1 && code <= kCode9) return WindowKey::Digit;
      return WindowKey::Other;
  }
}

// A button of the Gamepad API's standard mapping, if it is one the game uses.
std::optional<PadButton> padButtonOf(int standardIndex) {
  // Indices 6, 7, 10, 11 and 16 onward give nullopt, and handleInput ignores them.
  switch (standardIndex) {
    case 0: return PadButton::A;
    case 1: return PadButton::B;
    case 2: return PadButton::X;
    case 3: return PadButton::Y;
    case 4: return PadButton::LeftShoulder;
    case 5: return PadButton::RightShoulder;
    case 8: return PadButton::Back;
    case 9: return PadButton::Start;
    case 12: return PadButton::DpadUp;
    case 13: return PadButton::DpadDown;
    case 14: return PadButton::DpadLeft;
    case 15: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

// shown_ holds one 32-bit pixel and rgba_ four bytes for each pixel of the picture; showPicture
// indexes both by kPictureWidth, so they keep this size.
WebPlatform::WebPlatform(std::unique_ptr<SettingsStore> store, SaveImporter importer)
    : shown_(size_t(kPictureWidth) * kPictureHeight, 0xFFFFFFFFu),
      rgba_(size_t(kPictureWidth) * kPictureHeight * 4, 0),
      store_(std::move(store)),
      importer_(std::move(importer)) {
  refreshMicroseconds_ = kRefreshMicroseconds;
  // Read once from the page here.
  pageEndMarkerWanted_ = web::pageEndMarkerWanted();
}

// Clock ---------------------------------------------------------------------

uint32_t WebPlatform::tickCount() { return uint32_t(uint64_t(web::nowMilliseconds())); }

// Milliseconds times 1000, truncated; for example, 1234.5678 ms gives 1234567 µs.
uint64_t WebPlatform::microsecondsNow() const { return uint64_t(web::nowMilliseconds() * 1000.0); }

void WebPlatform::sleepInClickWait(uint32_t milliseconds) {
  if (clickJustDispatched()) return;
  // Only fast-forward ends a click wait by the clock; otherwise it ends by
  // input, and input comes to the wait as soon as the page has it.
  if (!fastForward_ && queue_.empty() && !needsPresent_ && milliseconds < kIdleClickWaitMs) {
    // The idle-poll count starts again whenever a wait happens here, as it does in sleep.
    idlePolls_ = 0;
    // The page-end mark's blink or a notice's end wakes it too.
    if (!pollInput()) web::waitForInput(std::min(kIdleClickWaitMs, millisecondsUntilOverlayChange()));
    // Overlays are updated after the wait whether or not input came.
    updateOverlays();
    return;
  }
  // Fast forward, queued messages, a picture still to be presented, or a wait of a second or more
  // all go through the full sleep.
  sleep(milliseconds);
}

void WebPlatform::sleep(uint32_t milliseconds) {
  idlePolls_ = 0;
  buttonDispatched_ = false;
  // The deadline is fixed before presenting, so time spent waiting for the refresh counts against
  // the sleep.
  const double deadline = web::nowMilliseconds() + milliseconds;
  // What was drawn shows first, within the sleep when the refresh allows.
  if (needsPresent_ && windowOpen_) {
    const uint32_t wait = millisecondsUntilPresent();
    // When the refresh is due later than the sleep ends, the picture is left for a later call.
    if (wait == 0) {
      presentNow();
    } else if (wait <= milliseconds) {
      // Input waits in the page's queue; only time passes.
      for (uint32_t left = wait; left > 0; left = millisecondsUntilPresent()) web::waitForInput(left);
      presentNow();
    }
  }
  // Always yield once, so the page can paint and take input.
  do {
    const double left = deadline - web::nowMilliseconds();
    // The wait is rounded to the nearest millisecond. A deadline already passed still waits 0,
    // which yields once before the loop ends.
    web::waitForInput(left > 0 ? uint32_t(left + 0.5) : 0);
  } while (web::nowMilliseconds() < deadline);
  markWaited();
}

// Window ----------------------------------------------------------------------

bool WebPlatform::createMainWindow(const char*, const char* title, WindowProc proc, void* user) {
  windowOpen_ = true;
  // musicVolume reads the page's remembered level on its first call.
  web::setVolume(musicVolume());  // as the page last kept it
  windowCreated(title, proc, user);
  return true;
}

void WebPlatform::showMainWindow() {
  postPaint();
  presentNow();
}

// Menu ----------------------------------------------------------------------

void WebPlatform::checkMenuItem(uint32_t id, bool checked) {
  const desktop::MenuItem* item = menu_.find(id);
  // The comparison is made before the base call updates the item, so an event goes out only for a
  // real change; an unknown id sends none.
  const bool changed = item && item->checked != checked;
  WindowUiPlatform::checkMenuItem(id, checked);
  if (changed)
    web::event("menu", web::JsonFields().number("id", id).flag("checked", checked).flag("enabled", item->enabled).json());
}

void WebPlatform::enableMenuItem(uint32_t id, bool enabled) {
  const desktop::MenuItem* item = menu_.find(id);
  const bool changed = item && item->enabled != enabled;
  WindowUiPlatform::enableMenuItem(id, enabled);
  // The event carries the item's checked state along with the new enabled state.
  if (changed)
    web::event("menu", web::JsonFields().number("id", id).flag("checked", item->checked).flag("enabled", enabled).json());
}

// Message boxes -------------------------------------------------------------

int WebPlatform::messageBox(const std::string& text, const std::string& caption, uint32_t type) {
  const int answer = runMessageBox(text, caption, type, false);
  // Any answer other than kIdOk is reported as "cancel".
  web::event("msgbox", web::JsonFields()
                           .number("type", type)
                           .text("caption", utf8FromCp932(caption))
                           .text("text", utf8FromCp932(text))
                           .text("answer", answer == kIdOk ? "ok" : "cancel")
                           .json());
  return answer;
}

// Choice dialog ---------------------------------------------------------------

bool WebPlatform::createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                                     void* user) {
  // Cleared first, so the event lists only the buttons added for this dialog.
  dialogButtons_.clear();
  if (!WindowUiPlatform::createButtonDialog(caption, outerWidth, outerHeight, proc, user)) return false;
  if (!dialog_) return true;  // the procedure closed it again
  // The canvas shows the dialog before automation hears of the choice.
  presentNow();
  std::vector<std::string> options;
  for (const DialogButton& button : dialogButtons_) options.push_back(utf8FromCp932(button.text));
  // The options are listed in the order the buttons were added.
  web::event("choice", web::JsonFields().texts("options", options).number("width", outerWidth).number("height", outerHeight).json());
  return true;
}

bool WebPlatform::addDialogButton(const DialogButton& button) {
  if (!WindowUiPlatform::addDialogButton(button)) return false;
  dialogButtons_.push_back(button);
  return true;
}

void WebPlatform::pressDialogButton(uint32_t id) {
  WindowUiPlatform::pressDialogButton(id);
  for (size_t i = 0; i < dialogButtons_.size(); ++i) {
    // The index counts from 1, so the second button added sends 2. Each button with this id sends
    // one event.
    if (dialogButtons_[i].id == id) web::event("chosen", web::JsonFields().number("index", int64_t(i) + 1).json());
  }
}

// Cursor and help -----------------------------------------------------------

Cursor WebPlatform::setCursor(Cursor cursor) {
  const Cursor previous = cursor_;
  cursor_ = cursor;
  // The pointer is updated at its last position, so the new cursor shows without a mouse move.
  updatePointer(pointerX_, pointerY_, inPicture(pointerX_, pointerY_));
  return previous;
}

void WebPlatform::clickWaitBegan(const ClickWaitPage& page) {
  WindowUiPlatform::clickWaitBegan(page);
  presentNow();  // what the player reads is on the canvas when automation hears of the wait
  web::event("clickwait");
}

void WebPlatform::openHelp(const char*) {
  // Help is shown as a message box inside the canvas, with the gamepad's text included.
  runMessageBox(helpText(/*withGamepad=*/true), title_ + kUiHelpCaption, kMbIconInformation, true);
}

// Wave audio ------------------------------------------------------------------

uint32_t WebPlatform::openWave(const char* name, uint32_t& device) {
  // A null name becomes an empty string, which goes on to the file loader.
  const std::string piece = name ? name : "";
  const uint32_t error = audio_.open(piece, device);
  web::JsonFields fields;
  // On failure the device is 0, because open zeroes it first.
  fields.text("op", "open").text("name", utf8FromCp932(piece)).number("device", device);
  if (error) fields.number("error", error);
  web::event("audio", fields.json());
  return error;
}

uint32_t WebPlatform::playWave(uint32_t device, WavePlay how) {
  // Every play other than Wait asks for its end to be reported, later posted as MusicNotify. A
  // Wait play is followed here instead.
  const uint32_t error = audio_.play(device, how != WavePlay::Wait);
  web::event("audio", web::JsonFields()
                          .text("op", "play")
                          .text("name", utf8FromCp932(audio_.name(device)))
                          .number("device", device)
                          .flag("loop", how != WavePlay::Wait)
                          .json());
  // Only a Wait play that started stays in the loop below.
  if (error || how != WavePlay::Wait) return error;
  // A sound played to its end holds the engine; input waits in the page's queue.
  presentNow();
  while (audio_.playing(device)) {
    // Each pass waits up to 2 ms, then drains everything queued.
    web::waitForInput(2);
    web::PageInput input;
    std::vector<web::PageInput> held;
    while (web::takeInput(input)) {
      // PieceEnded goes straight to audio_ without posting anything. Other input is kept and
      // handled in arrival order once the queue is empty.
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
  // The event is sent before close, while the name can still be found.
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

void WebPlatform::autoModeChanged(bool on) {
  web::event("auto", web::JsonFields().flag("on", on).json());
  showNotice(utf8FromCp932(on ? kUiAutoOn : kUiAutoOff));
}

int WebPlatform::musicVolume() {
  // -1 marks the level as not yet read. The page's value is clamped, so a number above the maximum
  // becomes the maximum and a negative one becomes 0.
  if (musicVolume_ < 0) musicVolume_ = std::clamp(web::rememberedVolume(), 0, kMaxMusicVolume);
  return musicVolume_;
}

void WebPlatform::setMusicVolume(int level) {
  // A level of -3 becomes 0.
  musicVolume_ = std::clamp(level, 0, kMaxMusicVolume);
  web::setVolume(musicVolume_);
  web::event("volume", web::JsonFields().number("level", musicVolume_).json());
  // Shown as the level over the maximum, for example 7/10 when the maximum is 10.
  showNotice(utf8FromCp932(std::string(kUiVolume) + std::to_string(musicVolume_) + "/" +
                           std::to_string(kMaxMusicVolume)));
}

void WebPlatform::backlogChanged(bool open, int lines) {
  WindowUiPlatform::backlogChanged(open, lines);
  web::event("backlog", web::JsonFields().text("op", open ? "open" : "close").number("lines", lines).json());
}

void WebPlatform::setClipboardText(const std::string& utf8) {
  web::setClipboard(utf8);
  web::event("clipboard", web::JsonFields().text("text", utf8).json());
}

// The engine's picture without the menu bar, as a PNG download.
void WebPlatform::takeScreenshot() {
  // Bits 16 to 23 of each pixel give red, 8 to 15 green and 0 to 7 blue, and alpha is opaque;
  // 0x00FF8000 becomes 255, 128, 0, 255.
  std::vector<uint8_t> rgba(frame_.size() * 4);
  for (size_t i = 0; i < frame_.size(); ++i) {
    rgba[i * 4 + 0] = uint8_t(frame_[i] >> 16);
    rgba[i * 4 + 1] = uint8_t(frame_[i] >> 8);
    rgba[i * 4 + 2] = uint8_t(frame_[i]);
    rgba[i * 4 + 3] = 255;
  }
  // The size passed is kScreenWidth by kScreenHeight, which has to match the pixel count of
  // frame_.
  web::downloadPng(rgba.data(), kScreenWidth, kScreenHeight);
  web::event("screenshot", web::JsonFields().text("file", "rinkaden.png").json());
}

// Page input ----------------------------------------------------------------

bool WebPlatform::pollInput() {
  bool any = false;
  web::PageInput input;
  // Everything queued is handled before the overlays are updated.
  while (web::takeInput(input)) {
    handleInput(input);
    any = true;
  }
  updateOverlays();
  return any;
}

void WebPlatform::waitForInput(uint32_t timeoutMs) {
  // Input that is already queued ends the wait at once; otherwise the queue is read again after
  // the page's wait.
  if (pollInput()) return;
  web::waitForInput(timeoutMs);
  pollInput();
}

void WebPlatform::handleInput(const web::PageInput& input) {
  switch (input.kind) {
    case web::InputKind::MouseMove:
    case web::InputKind::MouseDown:
    case web::InputKind::MouseUp: {
      PointerAction action = PointerAction::Move;
      if (input.kind != web::InputKind::MouseMove) {
        const bool down = input.kind == web::InputKind::MouseDown;
        // Any other button is dropped before the pointer position is stored.
        if (input.c != 0 && input.c != 2) break;  // only the left and right buttons mean anything
        const bool left = input.c == 0;
        action = left ? (down ? PointerAction::LeftDown : PointerAction::LeftUp)
                      : (down ? PointerAction::RightDown : PointerAction::RightUp);
      }
      pointerX_ = input.a;
      pointerY_ = input.b;
      // The last argument tells the handler whether the position lies inside the picture.
      mouse(action, input.a, input.b, inPicture(input.a, input.b));
      break;
    }
    case web::InputKind::Wheel: wheel(input.a); break;
    case web::InputKind::KeyDown:
    case web::InputKind::KeyUp: handleKey(input); break;
    case web::InputKind::FocusLost:
      focusLost();
      // Keys held when the page lost the focus never tell of their release.
      post(MessageType::KeyUp, uint32_t(Key::Ctrl));
      break;
    case web::InputKind::Quit:
      // The menu and every box are closed before quit is posted.
      menu_.close();
      for (auto& box : boxes_) box->dismiss();
      postQuitMessage();
      break;
    case web::InputKind::PieceEnded: {
      uint32_t device = 0;
      // MusicNotify is posted only when ended reports that this end is to be told.
      if (audio_.ended(input.a, device)) post(MessageType::MusicNotify, device);
      break;
    }
    case web::InputKind::PointerLeft:
      // -1, -1 lies outside the picture, so a later setCursor treats the pointer as gone.
      pointerX_ = pointerY_ = -1;
      break;
    case web::InputKind::ImportSaves: {
      // Here, between the engine's steps, the store may write (and wait for the database).
      uint8_t* bytes = reinterpret_cast<uint8_t*>(uintptr_t(uint32_t(input.a)));
      // slots is -1 when there is no importer or no bytes.
      const int slots = importer_ && bytes ? importer_(*store_, std::span<const uint8_t>(bytes, size_t(input.b))) : -1;
      // Freed here whether or not the import ran, since the page gave up the buffer.
      std::free(bytes);
      web::event("import", web::JsonFields().number("slots", slots).json());
      break;
    }
    case web::InputKind::PadDown:
    case web::InputKind::PadUp:
      // Buttons that the game does not use are ignored.
      if (const auto button = padButtonOf(input.a)) padButton(*button, input.kind == web::InputKind::PadDown);
      break;
  }
}

void WebPlatform::handleKey(const web::PageInput& input) {
  const desktop::WindowKey key = windowKeyOf(input.a);
  // A release needs only the key, not its letter, digit or flags.
  if (input.kind == web::InputKind::KeyUp) {
    keyUp(key);
    return;
  }
  desktop::KeyStroke stroke;
  stroke.key = key;
  // Letters are always lower case: code 67 gives 'a' + 2 = 'c'.
  if (key == desktop::WindowKey::Letter) stroke.letter = char('a' + (input.a - kCodeA));
  // Code 51 gives digit 3.
  if (key == desktop::WindowKey::Digit) stroke.digit = input.a - kCode1 + 1;
  stroke.alt = (input.b & web::kKeyAlt) != 0;
  stroke.repeat = (input.b & web::kKeyRepeat) != 0;
  keyDown(stroke);
}

void WebPlatform::showWaitPointer(bool wait) { web::setWaitPointer(wait); }

// Presentation ----------------------------------------------------------------

void WebPlatform::showPicture(const uint32_t* picture) {
  // Only what changed travels to the canvas.
  for (const desktop::Rect& rect : desktop::takeChanges(picture, shown_.data(), kPictureWidth, kPictureHeight)) {
    // Rows are copied from shown_, not from picture, so takeChanges must have brought shown_ up to
    // date for each rectangle it returns.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const uint32_t* from = &shown_[size_t(y) * kPictureWidth + size_t(rect.x)];
      uint8_t* to = &rgba_[(size_t(y) * kPictureWidth + size_t(rect.x)) * 4];
      for (int x = 0; x < rect.width; ++x, to += 4) {
        // Bytes are written red, green, blue, then opaque alpha, as the canvas takes them.
        to[0] = uint8_t(from[x] >> 16);
        to[1] = uint8_t(from[x] >> 8);
        to[2] = uint8_t(from[x]);
        to[3] = 255;
      }
    }
    // The whole buffer goes with each rectangle; the page copies only that rectangle onto the
    // canvas.
    web::present(rgba_.data(), kPictureWidth, kPictureHeight, rect.x, rect.y, rect.width, rect.height);
  }
}

}  // namespace rk
