// The desktop backend of the seam: one SDL window holding the game's
// 640 x 465 picture under a menu bar, with message boxes and the choice
// dialog drawn inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/settings_store.hpp"
#include "platform/sdl/gamepad.hpp"
#include "platform/sdl/instance_lock.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/window_ui/window_ui_platform.hpp"

union SDL_Event;

namespace rk {

class SdlDisplay;

class SdlPlatform final : public WindowUiPlatform {
 public:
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

  Cursor setCursor(Cursor cursor) override;

  void openHelp(const char* file) override;

  SettingsStore& settingsStore() override { return *store_; }
  uint32_t openWave(const char* name, uint32_t& device) override;
  uint32_t playWave(uint32_t device, WavePlay how) override;
  uint32_t closeWave(uint32_t device) override;
  // In the settings file beside the window's scale (sdl_remembered_choices.cpp).
  RememberedChoices rememberedChoices() override;
  SettingsStore* readPagesStore() override { return store_.get(); }
  void skipChanged(bool on) override;
  void rememberChoices(const RememberedChoices& choices) override;

  uint32_t windowId() const;

  void setClipboardText(const std::string& utf8) override;
  void autoModeChanged(bool on) override;
  int musicVolume() override { return musicVolume_; }
  void setMusicVolume(int level) override;
  void fastForwardChanged(bool on) override { fastForward_ = on; }

 private:
  uint64_t microsecondsNow() const override;
  bool windowOpen() const override { return display_ != nullptr; }
  void showPicture(const uint32_t* picture) override;
  void showWaitPointer(bool wait) override;
  void toggleFullScreen() override;
  void waitForPieceEnd(uint32_t device);
  void takeScreenshot() override;

  // SDL events: every one pending, or wait at most timeoutMs for one first.
  bool pollInput() override;  // true when there were any
  void waitForInput(uint32_t timeoutMs) override;
  void handleEvent(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void handleKey(const SDL_Event& event);
  void handleMouse(const SDL_Event& event);
  std::string gameTitle() const;
  void showTitleForAMoment(const std::string& title);

  std::unique_ptr<SdlDisplay> display_;
  InstanceLock lock_;
  SdlAudio audio_;
  Gamepads pads_;
  bool autoMode_ = false;
  bool skipRead_ = false;
  int musicVolume_ = kMaxMusicVolume;
  bool fastForward_ = false;

  uint64_t lastRaiseCheck_ = 0;  // milliseconds
  uint64_t titleRestoreAt_ = 0;  // milliseconds; 0 while the title is the game's own

  // The save slots, in the user's data folder.
  std::unique_ptr<SettingsStore> store_ = makeFolderSettingsStore(defaultSettingsRoot());
};

}  // namespace rk
