// The desktop backend of the seam: one SDL window holding the game's
// 640 x 465 picture under a menu bar, with message boxes and the choice
// dialog drawn inside it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/settings_store.hpp"
#include "platform/window_ui/button_dialog_view.hpp"
#include "platform/sdl/instance_lock.hpp"
#include "platform/window_ui/menu_bar.hpp"
#include "platform/window_ui/message_box_view.hpp"
#include "platform/sdl/sdl_audio.hpp"

union SDL_Event;

namespace rk {

class SdlDisplay;

class SdlPlatform final : public Platform {
 public:
  // The menu bar above the client area: the picture the window shows is this tall.
  static constexpr int kPictureWidth = kScreenWidth;
  static constexpr int kPictureHeight = desktop::MenuBar::kHeight + kScreenHeight;

  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  uint32_t tickCount() override;
  void sleep(uint32_t milliseconds) override;
  void sleepInClickWait(uint32_t milliseconds) override;
  bool anotherCopyRunning(const char* windowClass) override;

  bool createMainWindow(const char* windowClass, const char* title, WindowProc proc, void* user) override;
  void showMainWindow() override;
  uint32_t* windowPixels() override { return frame_.data(); }
  void windowChanged() override;

  bool peekMessage() override;
  bool getMessage(Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postMessage(const Message& message) override;
  void postQuitMessage() override;
  bool pumpDueWhileBusy() override;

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
  // In the settings file beside the window's scale (sdl_remembered_choices.cpp).
  RememberedChoices rememberedChoices() override;
  SettingsStore* readPagesStore() override { return store_.get(); }
  void skipChanged(bool on) override;
  void rememberChoices(const RememberedChoices& choices) override;

  // For tests and measurements: what the window shows (menu bar on top),
  // as last composed, and how many times it was presented.
  const std::vector<uint32_t>& shownPicture() const { return picture_; }
  uint64_t presentCount() const { return presentCount_; }
  uint32_t windowId() const;
  const desktop::MenuBar& menu() const { return menu_; }

  void setClipboardText(const std::string& utf8) override;

 private:
  int runMessageBox(const std::string& text, const std::string& caption, uint32_t type, bool isHelp);
  void runMenuLoop();
  void waitForPieceEnd(uint32_t device);
  void takeScreenshot();

  // SDL events: every one pending, or wait at most timeoutMs for one first.
  bool pollEvents();  // true when there were any
  void waitForEvent(uint32_t timeoutMs);
  void handleEvent(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void handleKey(const SDL_Event& event);
  void handleMouse(const SDL_Event& event);
  enum class PointerAction { Move, LeftDown, LeftUp, RightDown, RightUp };
  void mouseForWindow(PointerAction action, bool inClient);
  void mouseForMenu(PointerAction action, int x, int y);
  void mouseForBox(PointerAction action, int x, int y, bool inClient);
  void mouseNormal(PointerAction action, int x, int y, bool inClient);
  void updatePointer(int x, int y, bool inPicture);

  void post(MessageType type, uint32_t param = 0, MessageTarget target = MessageTarget::MainWindow);
  void postPaint();

  void uiChanged() { needsPresent_ = true; }
  void presentIfDue();
  void presentNow();
  uint32_t millisecondsUntilPresent() const;
  void compose();

  std::unique_ptr<SdlDisplay> display_;
  InstanceLock lock_;
  std::string title_;
  WindowProc windowProc_ = nullptr;
  void* windowUser_ = nullptr;

  std::vector<uint32_t> frame_;    // the engine's client area
  std::vector<uint32_t> picture_;  // what the window shows
  std::deque<Message> queue_;

  desktop::MenuBar menu_;
  std::optional<desktop::ButtonDialogView> dialog_;
  DialogProc dialogProc_ = nullptr;
  void* dialogUser_ = nullptr;
  std::vector<std::unique_ptr<desktop::MessageBoxView>> boxes_;  // the innermost last
  desktop::MessageBoxView* helpBox_ = nullptr;
  SdlAudio audio_;

  Cursor cursor_ = Cursor::Arrow;
  bool pointerInClient_ = false;
  bool altAlone_ = false;  // Alt is down and nothing else happened since
  // The release that must wait for the next pump step, if any.
  std::optional<MessageType> releaseDue_;

  bool needsPresent_ = true;
  uint64_t lastPresent_ = 0;  // microseconds
  uint64_t refreshMicroseconds_ = 16666;
  uint64_t presentCount_ = 0;
  int idlePolls_ = 0;
  // Milliseconds: the last pump or sleep. A wait does one or the other every
  // 10 ms, so only a story that runs on without waiting gets pumps of its own.
  uint64_t lastWaitAt_ = 0;
  uint64_t lastRaiseCheck_ = 0;  // milliseconds
  uint64_t titleRestoreAt_ = 0;  // milliseconds; 0 while the title is the game's own
  // A mouse button message reached the window procedure since the last sleep.
  bool buttonDispatched_ = false;

  // The save slots, in the user's data folder.
  std::unique_ptr<SettingsStore> store_ = makeFolderSettingsStore(defaultSettingsRoot());
};

}  // namespace rk
