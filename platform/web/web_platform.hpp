// The browser backend of the seam: the window's picture (menu bar and the
// 640 x 465 screen) on the page's canvas, with the menu bar, message boxes
// and the choice dialog drawn inside it as on the desktop. Waits yield to
// the browser (the program is built with Asyncify), so the engine's loops
// stay as they are.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/settings_store.hpp"
#include "platform/web/page.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/window_ui/button_dialog_view.hpp"
#include "platform/window_ui/menu_bar.hpp"
#include "platform/window_ui/message_box_view.hpp"

namespace rk {

class WebPlatform final : public Platform {
 public:
  static constexpr int kPictureWidth = kScreenWidth;
  static constexpr int kPictureHeight = desktop::MenuBar::kHeight + kScreenHeight;

  // Takes a registry export's bytes and puts its saves in the store; gives
  // how many slots it imported, -1 when the file holds none.
  using SaveImporter = std::function<int(SettingsStore& store, std::span<const uint8_t> file)>;

  // store: the saves of this story (kept in the browser's database).
  WebPlatform(std::unique_ptr<SettingsStore> store, SaveImporter importer);
  ~WebPlatform() override = default;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  uint32_t tickCount() override;
  void sleep(uint32_t milliseconds) override;
  void sleepInClickWait(uint32_t milliseconds) override;
  bool anotherCopyRunning(const char*) override { return false; }  // a page is its own copy

  bool createMainWindow(const char* windowClass, const char* title, WindowProc proc, void* user) override;
  void showMainWindow() override;
  uint32_t* windowPixels() override { return frame_.data(); }
  void windowChanged() override;

  bool peekMessage() override;
  bool pumpDueWhileBusy() override;
  bool getMessage(Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postMessage(const Message& message) override { queue_.push_back(message); }
  void postQuitMessage() override;

  void checkMenuItem(uint32_t id, bool checked) override;
  void enableMenuItem(uint32_t id, bool enabled) override;
  void setMenuItemText(uint32_t id, const std::string& text) override;

  int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;

  bool createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                          void* user) override;
  bool addDialogButton(const DialogButton& button) override;
  void destroyButtonDialog() override;

  Cursor setCursor(Cursor cursor) override;

  void openHelp(const char* file) override;
  void closeHelp(const char* file) override;

  SettingsStore& settingsStore() override { return *store_; }
  uint32_t openWave(const char* name, uint32_t& device) override;
  uint32_t playWave(uint32_t device, WavePlay how) override;
  uint32_t closeWave(uint32_t device) override;

  void fastForwardChanged(bool on) override;
  void backlogChanged(bool open, int lines) override;
  void setClipboardText(const std::string& utf8) override;

 private:
  int runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp);
  void runMenuLoop();
  void pressDialogButton(uint32_t id);
  void takeScreenshot();

  // Input from the page: all that is queued, or wait at most timeoutMs for some first.
  bool pollInput();  // true when there was any
  void waitForInput(uint32_t timeoutMs);
  void handleInput(const web::PageInput& input);
  void handleKey(const web::PageInput& input);
  void handleWheel(int notches);
  enum class PointerAction { Move, LeftDown, LeftUp, RightDown, RightUp };
  void handleMouse(PointerAction action, int x, int y);
  void mouseForWindow(PointerAction action, bool inClient);
  void mouseForMenu(PointerAction action, int x, int y);
  void mouseForBox(PointerAction action, int x, int y, bool inClient);
  void mouseNormal(PointerAction action, int x, int y, bool inClient);
  void updatePointer();

  void post(MessageType type, uint32_t param = 0, MessageTarget target = MessageTarget::MainWindow);
  void postPaint();

  void uiChanged() { needsPresent_ = true; }
  void presentIfDue();
  void presentNow();
  uint32_t millisecondsUntilPresent() const;
  void compose();

  std::string title_;
  bool windowOpen_ = false;
  WindowProc windowProc_ = nullptr;
  void* windowUser_ = nullptr;

  std::vector<uint32_t> frame_;    // the engine's client area
  std::vector<uint32_t> picture_;  // what the window shows
  std::vector<uint32_t> shown_;    // what the canvas holds
  std::vector<uint8_t> rgba_;      // the canvas's pixel format
  std::deque<Message> queue_;

  desktop::MenuBar menu_;
  std::optional<desktop::ButtonDialogView> dialog_;
  DialogProc dialogProc_ = nullptr;
  void* dialogUser_ = nullptr;
  std::vector<DialogButton> dialogButtons_;
  std::vector<std::unique_ptr<desktop::MessageBoxView>> boxes_;  // the innermost last
  desktop::MessageBoxView* helpBox_ = nullptr;
  WebAudio audio_;

  Cursor cursor_ = Cursor::Arrow;
  int pointerX_ = -1, pointerY_ = -1;
  bool altAlone_ = false;
  std::optional<MessageType> releaseDue_;
  bool clickWaitShown_ = false;
  bool fastForward_ = false;

  bool needsPresent_ = true;
  double lastPresent_ = -1e9;  // milliseconds
  double lastWaitAt_ = 0;      // milliseconds: the last pump or sleep
  int idlePolls_ = 0;
  bool buttonDispatched_ = false;

  std::unique_ptr<SettingsStore> store_;
  SaveImporter importer_;
};

}  // namespace rk
