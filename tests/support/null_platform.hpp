// A platform with a window frame and nothing else: no messages, no input,
// every dialog answered OK. Tests and benchmarks derive from it to give it
// the clock they need.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/settings_store.hpp"

namespace rk::test {

class NullPlatform : public Platform {
 public:
  uint32_t tickCount() override { return 0; }
  void sleep(uint32_t) override {}
  bool anotherCopyRunning(const char*) override { return false; }
  bool createMainWindow(const char*, const char*, WindowProc, void*) override { return true; }
  void showMainWindow() override {}
  uint32_t* windowPixels() override { return frame_.data(); }
  void windowChanged() override {}
  bool peekMessage() override { return false; }
  bool getMessage(Message&) override { return true; }
  void dispatchMessage(const Message&) override {}
  void postMessage(const Message&) override {}
  void postQuitMessage() override {}
  bool pumpDueWhileBusy() override { return false; }
  void checkMenuItem(uint32_t, bool) override {}
  void enableMenuItem(uint32_t, bool) override {}
  int messageBox(const std::string&, const std::string&, uint32_t) override { return kIdOk; }
  bool createButtonDialog(const std::string&, int, int, DialogProc, void*) override { return true; }
  bool addDialogButton(const DialogButton&) override { return true; }
  void destroyButtonDialog() override {}
  Cursor setCursor(Cursor cursor) override { return cursor; }
  void openHelp(const char*) override {}
  void closeHelp(const char*) override {}
  // A store with no folder: nothing can be saved or found.
  SettingsStore& settingsStore() override { return *store_; }
  uint32_t openWave(const char*, uint32_t&) override { return kWaveErrNoDevice; }
  uint32_t playWave(uint32_t, WavePlay) override { return kWaveErrBadDevice; }
  uint32_t closeWave(uint32_t) override { return kWaveErrBadDevice; }

 private:
  std::unique_ptr<SettingsStore> store_ = makeFolderSettingsStore("");
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight, 0);
};

}  // namespace rk::test
