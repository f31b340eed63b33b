// The browser backend of the seam: the window's picture (menu bar and the
// 640 x 465 screen) on the page's canvas, with the menu bar, message boxes
// and the choice dialog drawn inside it as on the desktop. Waits yield to
// the browser (the program is built with Asyncify), so the engine's loops
// stay as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/settings_store.hpp"
#include "platform/web/page.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/window_ui/window_ui_platform.hpp"

namespace rk {

class WebPlatform final : public WindowUiPlatform {
 public:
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

  void checkMenuItem(uint32_t id, bool checked) override;
  void enableMenuItem(uint32_t id, bool enabled) override;

  int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;

  bool createButtonDialog(const std::string& caption, int outerWidth, int outerHeight, DialogProc proc,
                          void* user) override;
  bool addDialogButton(const DialogButton& button) override;

  Cursor setCursor(Cursor cursor) override;
  void clickWaitBegan(const ClickWaitPage& page) override;

  void openHelp(const char* file) override;

  SettingsStore& settingsStore() override { return *store_; }
  uint32_t openWave(const char* name, uint32_t& device) override;
  uint32_t playWave(uint32_t device, WavePlay how) override;
  uint32_t closeWave(uint32_t device) override;

  void fastForwardChanged(bool on) override;
  void autoModeChanged(bool on) override;
  int musicVolume() override;
  void setMusicVolume(int level) override;
  void backlogChanged(bool open, int lines) override;
  void setClipboardText(const std::string& utf8) override;

 private:
  uint64_t microsecondsNow() const override;
  bool windowOpen() const override { return windowOpen_; }
  bool pollInput() override;
  void waitForInput(uint32_t timeoutMs) override;
  void showPicture(const uint32_t* picture) override;
  void showWaitPointer(bool wait) override;
  void toggleFullScreen() override {}  // the page switches full screen itself (it needs the key's own event)
  void takeScreenshot() override;
  void pressDialogButton(uint32_t id) override;

  void handleInput(const web::PageInput& input);
  void handleKey(const web::PageInput& input);

  bool windowOpen_ = false;
  std::vector<uint32_t> shown_;  // what the canvas holds
  std::vector<uint8_t> rgba_;    // the canvas's pixel format
  std::vector<DialogButton> dialogButtons_;
  WebAudio audio_;

  int pointerX_ = -1, pointerY_ = -1;
  bool fastForward_ = false;
  int musicVolume_ = -1;  // -1 until read from what the page kept

  std::unique_ptr<SettingsStore> store_;
  SaveImporter importer_;
};

}  // namespace rk
