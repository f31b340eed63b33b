// The seam between the engine and the machine it runs on.
//
// Everything the engine takes from the operating system goes through this one
// interface: the clock, the window and its message queue, the menu, message
// boxes, the choice dialog, cursors, help and the single-instance lock. Texts
// cross the seam as Shift-JIS (code page 932) bytes; a backend converts them
// for display. Two backends implement it: headless/ (tests and tools) and sdl/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rk {

class SettingsStore;  // platform/settings_store.hpp

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 465;
// The music volume runs in steps from 0 (silent) to this.
constexpr int kMaxMusicVolume = 10;

// Messages the window procedure (and the choice dialog procedure) receives.
enum class MessageType : uint32_t {
  Create,
  Paint,
  Close,            // close box, Alt+F4, system menu Close
  Command,          // menu command: param = command identifier
  MouseMove,
  LeftButtonDown,
  LeftButtonUp,
  RightButtonDown,
  RightButtonUp,
  QueryNewPalette,
  PaletteChanged,   // param = 1 when the main window itself caused the change
  MusicNotify,      // param = device identifier
  Quit,             // taken from the queue by getMessage, never dispatched
  DialogInit,       // to a dialog procedure
  DialogCommand,    // to a dialog procedure: param = control identifier
  DialogDestroy,    // to a dialog procedure
  KeyDown,          // param = Key (platform/keys.hpp)
  KeyUp,            // param = Key
  MouseWheel,       // param = kWheelUp or kWheelDown
  MenuOpening,      // the menu is about to show: its items' texts may be set now
};

enum class MessageTarget : uint32_t { MainWindow, Dialog };

struct Message {
  MessageType type = MessageType::Paint;
  uint32_t param = 0;
  MessageTarget target = MessageTarget::MainWindow;
};

// Procedures the backend calls while the engine pumps (or while a message box is open).
using WindowProc = intptr_t (*)(void* user, const Message& message);
using DialogProc = intptr_t (*)(void* user, const Message& message);

// Message box types: buttons in the low nibble, icon in the next.
enum : uint32_t {
  kMbOk = 0x00,
  kMbOkCancel = 0x01,
  kMbIconStop = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
};
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

enum class Cursor { Arrow, Wait };

// How a wave-audio piece is started: with an end-of-play notification, to
// its end before returning, or again from its beginning with notification.
enum class WavePlay { Notify, Wait, FromStartNotify };

// Wave-audio error codes; 0 is success.
enum : uint32_t {
  kWaveErrFileNotFound = 1,
  kWaveErrNotWave = 2,
  kWaveErrDamaged = 3,
  kWaveErrUnsupported = 4,
  kWaveErrReadFailed = 5,
  kWaveErrNoDevice = 6,
  kWaveErrBadDevice = 7,
  kWaveErrPlayFailed = 8,
};

// The page a click wait shows, told to the backend when the wait begins, so
// that it can mark the page's end or time an automatic page turn. Pixels are
// the screen's.
struct ClickWaitPage {
  bool hasText = false;  // false: nothing was typed on this page (endX, endY mean nothing)
  int endX = 0;          // just right of the page's last character
  int endY = 0;          // top of the last character's line
  int lineHeight = 16;
  int characters = 0;    // characters on the page, half- and full-width alike
};

// Choices the player made from the menu that a backend may keep for the next
// run. An empty field is one not remembered (or, when remembering, not changed).
struct RememberedChoices {
  std::optional<int32_t> textSpeed;  // the delay per character: 0, 5 or 20
  std::optional<bool> music;
};

// A push button of the choice dialog.
struct DialogButton {
  std::string text;  // Shift-JIS
  uint32_t id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Clock: a wrapping 32-bit millisecond counter, and a sleep.
  virtual uint32_t tickCount() = 0;
  virtual void sleep(uint32_t milliseconds) = 0;
  // A sleep of a wait that a click ends: a backend may cut it short once a
  // mouse button message has been handled, so the next page comes at once,
  // and while fast-forward is off (nothing but input can end the wait) it
  // may wait longer, until input comes.
  virtual void sleepInClickWait(uint32_t milliseconds) { sleep(milliseconds); }

  // Single instance: true when a copy with this window class already runs.
  // Otherwise the calling program becomes the running copy.
  virtual bool anotherCopyRunning(const char* windowClass) = 0;

  // The main window. Its client area is kScreenWidth x kScreenHeight; its
  // content is an RGB frame (0x00RRGGBB) that the engine draws into directly.
  virtual bool createMainWindow(const char* windowClass, const char* title, WindowProc proc,
                                void* user) = 0;
  virtual void showMainWindow() = 0;
  virtual uint32_t* windowPixels() = 0;
  // The engine changed the frame; the backend shows it before the engine next waits.
  virtual void windowChanged() = 0;

  // Message queue. peekMessage never blocks and leaves the message queued;
  // getMessage removes the next message and returns false for the quit message.
  virtual bool peekMessage() = 0;
  virtual bool getMessage(Message& message) = 0;
  virtual void dispatchMessage(const Message& message) = 0;
  virtual void postMessage(const Message& message) = 0;
  virtual void postQuitMessage() = 0;
  // Asked by the interpreter before each step (a text byte or a command), so
  // that a story that runs on without waiting still answers its window: true
  // when it should pump now. The desktop goes by real time since its last
  // pump; the headless backend counts the steps taken while its clock stands
  // still as virtual time.
  virtual bool pumpDueWhileBusy() = 0;

  // The fixed menu, addressed by command identifier.
  virtual void checkMenuItem(uint32_t id, bool checked) = 0;
  virtual void enableMenuItem(uint32_t id, bool enabled) = 0;
  // Replaces an item's text (Shift-JIS; '&' marks the underlined letter, "&&" is one '&').
  virtual void setMenuItemText(uint32_t /*id*/, const std::string& /*text*/) {}

  // Modal message box; returns kIdOk or kIdCancel. Window messages keep
  // reaching the window procedure while it is open.
  virtual int messageBox(const std::string& text, const std::string& caption, uint32_t type) = 0;

  // Modeless button dialog (the choice dialog). Its procedure gets DialogInit
  // when created and DialogCommand when a button is pressed.
  virtual bool createButtonDialog(const std::string& caption, int outerWidth, int outerHeight,
                                  DialogProc proc, void* user) = 0;
  virtual bool addDialogButton(const DialogButton& button) = 0;
  virtual void destroyButtonDialog() = 0;

  // Cursor; returns the one that was current before.
  virtual Cursor setCursor(Cursor cursor) = 0;

  // Wave audio. openWave opens a piece by its story name (a file, found as
  // other story files are) and gives its device identifier, never 0; the
  // other calls take that identifier. Each returns 0 or an error code (the
  // engine keeps the texts of the codes with its own). A play with
  // notification returns at once and posts MusicNotify with the device
  // identifier when the piece ends; WavePlay::Wait returns when it has ended,
  // handling no input meanwhile.
  virtual uint32_t openWave(const char* name, uint32_t& device) = 0;
  virtual uint32_t playWave(uint32_t device, WavePlay how) = 0;
  virtual uint32_t closeWave(uint32_t device) = 0;

  // Help viewer for a help file of the story.
  virtual void openHelp(const char* file) = 0;
  virtual void closeHelp(const char* file) = 0;

  // The per-user settings store (the save slots).
  virtual SettingsStore& settingsStore() = 0;
  // Where the pages the player has read are kept across runs, beside the
  // save slots (under the user's data folder); null when the backend keeps
  // none. Not a use of the slots: a backend that records those leaves it out.
  virtual SettingsStore* readPagesStore() { return nullptr; }

  // The player's menu choices kept from earlier runs; a backend with no
  // place for them remembers nothing.
  virtual RememberedChoices rememberedChoices() { return {}; }
  // Keeps the fields that are set, the others as they were. A failure costs
  // only the remembering: the backend says so on stderr.
  virtual void rememberChoices(const RememberedChoices& /*choices*/) {}

  // A click wait began or ended. Every wait that begins also ends, whichever
  // way it ends (a click, fast-forward, a load, the quit message).
  virtual void clickWaitBegan(const ClickWaitPage& /*page*/) {}
  virtual void clickWaitEnded() {}

  // Player conveniences the old desktop did not have; a backend may show
  // them (the headless one traces them).
  // A short notice for the player (UTF-8), such as a screenshot's file name;
  // a backend shows it for a moment over the picture.
  virtual void showNotice(const std::string& /*utf8*/) {}
  virtual void fastForwardChanged(bool /*on*/) {}
  virtual void autoModeChanged(bool /*on*/) {}
  // The music volume, 0 to kMaxMusicVolume: the backend plays the music at
  // it, shows it for a moment and remembers it for the next run.
  virtual int musicVolume() { return kMaxMusicVolume; }
  virtual void setMusicVolume(int /*level*/) {}
  // The skip of pages read before began or stopped (at the first new page).
  virtual void skipChanged(bool /*on*/) {}
  virtual void backlogChanged(bool /*open*/, int /*lines*/) {}
  // Puts UTF-8 text on the desktop's clipboard (for dictionary tools).
  virtual void setClipboardText(const std::string& /*utf8*/) {}
};

}  // namespace rk
