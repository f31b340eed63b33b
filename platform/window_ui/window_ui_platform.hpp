// What the desktop and browser backends share: one window picture (menu bar
// on top of the engine's screen) with the menu, message boxes and the choice
// dialog drawn inside it, the message queue and the modal loops, and the
// routing of mouse and keys to whatever is open. A backend adds its clock,
// its input, and how a picture reaches the screen, through the hooks below.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pad_buttons.hpp"
#include "platform/platform.hpp"
#include "platform/window_ui/button_dialog_view.hpp"
#include "platform/window_ui/menu_bar.hpp"
#include "platform/window_ui/message_box_view.hpp"
#include "platform/window_ui/notice_view.hpp"
#include "platform/window_ui/page_end_marker.hpp"
#include "platform/window_ui/ui_keys.hpp"

namespace rk {

class WindowUiPlatform : public Platform {
 public:
  // The menu bar above the client area: the picture the window shows is this tall.
  static constexpr int kPictureWidth = kScreenWidth;
  static constexpr int kPictureHeight = desktop::MenuBar::kHeight + kScreenHeight;

  WindowUiPlatform();
  WindowUiPlatform(const WindowUiPlatform&) = delete;
  WindowUiPlatform& operator=(const WindowUiPlatform&) = delete;

  uint32_t* windowPixels() override { return frame_.data(); }
  void windowChanged() override;

  bool peekMessage() override;
  bool getMessage(Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postMessage(const Message& message) override { queue_.push_back(message); }
  void postQuitMessage() override { post(MessageType::Quit); }
  bool pumpDueWhileBusy() override;

  void checkMenuItem(uint32_t id, bool checked) override;
  void enableMenuItem(uint32_t id, bool enabled) override;
  void setMenuItemText(uint32_t id, const std::string& text) override;

  int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;

  bool createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                          void* user) override;
  bool addDialogButton(const DialogButton& button) override;
  void destroyButtonDialog() override;

  void closeHelp(const char* file) override;

  // Drawn over the engine's picture, never into it: the mark at the end of a
  // finished page, short notices, and the backlog hiding the choice dialog.
  void clickWaitBegan(const ClickWaitPage& page) override;
  void clickWaitEnded() override;
  void showNotice(const std::string& utf8) override;
  void backlogChanged(bool open, int lines) override;

  // For tests and measurements: what the window shows (menu bar on top),
  // as last composed, and how many times it was presented.
  const std::vector<uint32_t>& shownPicture() const { return picture_; }
  uint64_t presentCount() const { return presentCount_; }
  const desktop::MenuBar& menu() const { return menu_; }

 protected:
  using WindowKey = desktop::WindowKey;
  using KeyStroke = desktop::KeyStroke;
  enum class PointerAction { Move, LeftDown, LeftUp, RightDown, RightUp };

  // The backend's hooks.
  virtual uint64_t microsecondsNow() const = 0;
  virtual bool windowOpen() const = 0;
  // Takes every input pending; true when there was any.
  virtual bool pollInput() = 0;
  // Takes what is pending, or waits at most timeoutMs for input first.
  virtual void waitForInput(uint32_t timeoutMs) = 0;
  virtual void showPicture(const uint32_t* picture) = 0;
  virtual void showWaitPointer(bool wait) = 0;
  virtual void toggleFullScreen() = 0;
  virtual void takeScreenshot() = 0;
  // A choice dialog button pressed by mouse or key.
  virtual void pressDialogButton(uint32_t id);

  uint64_t millisecondsNow() const { return microsecondsNow() / 1000; }

  // Tells the window procedure that the window exists.
  void windowCreated(const char* title, WindowProc proc, void* user);
  // Right after a click the player waits for the next page: the click wait's
  // sleep gives way at once (true) and what was drawn shows when it may.
  bool clickJustDispatched();
  // A sleep or pump happened now: a story that waits needs no pumps of its own.
  void markWaited() { lastWaitAt_ = millisecondsNow(); }

  void post(MessageType type, uint32_t param = 0, MessageTarget target = MessageTarget::MainWindow);
  void postPaint();

  int runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp);
  void runMenuLoop();
  std::string helpText(bool withGamepad) const;

  // Input, routed to the open box, the open menu, the dialog or the window.
  void keyDown(const KeyStroke& stroke);
  void keyUp(WindowKey key);
  // A gamepad button: what its key or mouse button does.
  void padButton(PadButton button, bool down);
  void wheel(int notches);  // away from the player: positive
  // x, y in the picture; inPicture false when the pointer is outside it.
  void mouse(PointerAction action, int x, int y, bool inPicture);
  void focusLost();
  void updatePointer(int x, int y, bool inPicture);

  void uiChanged() { needsPresent_ = true; }
  // The marker's blinking and the notice's end need a new picture in time.
  void updateOverlays();
  // How long the overlays stay as drawn (UINT32_MAX: until something else changes).
  uint32_t millisecondsUntilOverlayChange() const;
  // The backlog over a choice hides the dialog: keys, wheel and mouse go to the window.
  bool dialogTakesInput() const { return dialog_ && !backlogOpen_; }
  // A dialog that fits the window leaves the wheel to the window (the backlog).
  bool dialogScrolls() const;
  void presentIfDue();
  void presentNow();
  uint32_t millisecondsUntilPresent() const;
  // How long a modal loop may wait for input: until the next present is due, if one is.
  uint32_t modalWaitMs() const;

  std::string title_;
  std::vector<uint32_t> frame_;    // the engine's client area
  std::vector<uint32_t> picture_;  // what the window shows
  std::deque<Message> queue_;

  desktop::MenuBar menu_;
  std::optional<desktop::ButtonDialogView> dialog_;
  std::vector<std::unique_ptr<desktop::MessageBoxView>> boxes_;  // the innermost last

  Cursor cursor_ = Cursor::Arrow;
  bool needsPresent_ = true;
  // The page-end mark; RINKADEN_MARKER=0 also turns it off.
  bool pageEndMarkerWanted_ = true;
  uint64_t refreshMicroseconds_ = 16666;
  int idlePolls_ = 0;
  // A mouse button message reached the window procedure since the last sleep.
  bool buttonDispatched_ = false;

 private:
  void compose();
  void mouseForWindow(PointerAction action, bool inClient);
  void mouseForMenu(PointerAction action, int x, int y);
  void mouseForBox(PointerAction action, int x, int y, bool inClient);
  void mouseNormal(PointerAction action, int x, int y, bool inClient);

  WindowProc windowProc_ = nullptr;
  void* windowUser_ = nullptr;
  DialogProc dialogProc_ = nullptr;
  void* dialogUser_ = nullptr;
  desktop::MessageBoxView* helpBox_ = nullptr;
  desktop::PageEndMarker marker_;
  desktop::NoticeView notice_;
  bool markerLit_ = false;  // as last composed
  bool backlogOpen_ = false;

  bool altAlone_ = false;  // Alt is down and nothing else happened since
  // The release that must wait for the next pump step, if any.
  std::optional<MessageType> releaseDue_;
  uint64_t lastPresent_ = 0;  // microseconds
  uint64_t presentCount_ = 0;
  // Milliseconds: the last pump or sleep. A wait does one or the other every
  // 10 ms, so only a story that runs on without waiting gets pumps of its own.
  uint64_t lastWaitAt_ = 0;
};

}  // namespace rk
