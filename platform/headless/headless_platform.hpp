// The headless backend: a virtual clock, scripted input, and every output recorded.
//
// The clock moves only when the engine waits: a sleep advances it by its
// length, and a pump that follows another pump with no sleep between advances
// it by 1 ms, so busy waits end while waits that sleep last exactly their time.
// A story that never waits moves it too: every kBusyStepsPerMs steps of the
// interpreter while the clock stood still count as 1 ms, after which the
// interpreter pumps (so the time limit and `menu` or `close` reach it).
// Input actions are applied at the first point where they fit; points they do
// not fit get their defaults (see the rinkaden-headless contract).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/frame.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/input_script.hpp"
#include "platform/headless/menu_state.hpp"
#include "platform/headless/trace_writer.hpp"
#include "platform/platform.hpp"
#include "platform/settings_store.hpp"

namespace rk {

// Interpreter steps, taken while the clock stands still, that make one
// virtual millisecond: a spinning story reaches a limit of 1000 ms within a
// million steps, and no story that waits goes that long without its clock
// moving.
constexpr uint32_t kBusyStepsPerMs = 1000;

struct HeadlessOptions {
  std::vector<InputAction> input;
  std::ostream* trace = nullptr;  // JSON lines; none when null
  std::string framesDir;          // where 0001.png, 0002.png, ... go; none when empty
  uint64_t timeLimit = 600000;    // virtual ms; once passed, every pump gets the quit message
  uint32_t startTick = 0;         // the clock's first value (tests start it near the wrap)
  std::string storeDir;           // the settings store's root; none (nothing kept) when empty
  std::string configDir;          // holds rinkaden/settings.conf; nothing remembered when empty
};

struct MessageBoxRecord {
  uint32_t time = 0;
  uint32_t type = 0;
  std::string caption;  // Shift-JIS
  std::string text;     // Shift-JIS
  int answer = kIdOk;
};

struct HelpRecord {
  bool open = true;  // false for closeHelp
  std::string file;
};

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform() : HeadlessPlatform(HeadlessOptions{}) {}
  explicit HeadlessPlatform(HeadlessOptions options);

  // Starts over as a platform newly made with these options, but keeps the
  // window's pixel memory (cleared to black, at the same address). For callers
  // that make one run after another (fuzzing), where a fresh 1.2 MB frame per
  // run costs a page fault for every 4 KB of it.
  void restart(HeadlessOptions options);

  // Platform
  uint32_t tickCount() override { return now(); }
  void sleep(uint32_t milliseconds) override;
  bool anotherCopyRunning(const char*) override { return false; }
  bool createMainWindow(const char* windowClass, const char* title, WindowProc proc,
                        void* user) override;
  void showMainWindow() override { windowShown_ = true; }
  uint32_t* windowPixels() override { return frame_.get(); }
  void windowChanged() override { drawnOnce_ = true; }
  bool peekMessage() override;
  bool getMessage(Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postMessage(const Message& message) override { queue_.push_back(message); }
  void postQuitMessage() override;
  bool pumpDueWhileBusy() override;
  void checkMenuItem(uint32_t id, bool checked) override;
  void enableMenuItem(uint32_t id, bool enabled) override;
  void setMenuItemText(uint32_t id, const std::string& text) override;
  int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;
  bool createButtonDialog(const std::string& caption, int outerWidth, int outerHeight,
                          DialogProc proc, void* user) override;
  bool addDialogButton(const DialogButton& button) override;
  void destroyButtonDialog() override;
  Cursor setCursor(Cursor cursor) override;
  void clickWaitBegan(const ClickWaitPage& page) override;
  void clickWaitEnded() override;
  void showNotice(const std::string& utf8) override;
  // The page the last click wait began on.
  const ClickWaitPage& lastClickWaitPage() const { return lastClickWaitPage_; }
  void openHelp(const char* file) override { help_.push_back(HelpRecord{true, file ? file : ""}); }
  void closeHelp(const char* file) override { help_.push_back(HelpRecord{false, file ? file : ""}); }
  SettingsStore& settingsStore() override { return *store_; }
  uint32_t openWave(const char* name, uint32_t& device) override;
  uint32_t playWave(uint32_t device, WavePlay how) override;
  uint32_t closeWave(uint32_t device) override;
  RememberedChoices rememberedChoices() override;
  void rememberChoices(const RememberedChoices& choices) override;
  SettingsStore* readPagesStore() override { return readPagesStore_.get(); }
  void fastForwardChanged(bool on) override;
  void skipChanged(bool on) override;
  void autoModeChanged(bool on) override;
  int musicVolume() override { return musicVolume_; }
  void setMusicVolume(int level) override;
  void backlogChanged(bool open, int lines) override;
  void setClipboardText(const std::string& utf8) override;

  // What the run did, for tests and the tool.
  uint32_t now() const { return startTick_ + uint32_t(elapsed_); }
  uint64_t elapsed() const { return elapsed_; }
  bool limitPassed() const { return limitPassed_; }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
  // For long runs that reuse one platform (fuzzing): the record would only grow.
  void forgetMessageBoxes() { messageBoxes_.clear(); }
  bool menuChecked(uint32_t id) const { return menu_.checked(id); }
  bool menuEnabled(uint32_t id) const { return menu_.enabled(id); }
  Cursor cursor() const { return cursor_; }
  RgbView frame() { return RgbView{frame_.get(), kScreenWidth, kScreenHeight}; }
  std::span<const uint32_t> framePixels() const { return {frame_.get(), kFramePixels}; }
  int framesWritten() const { return framesWritten_; }
  bool windowCreated() const { return windowProc_ != nullptr; }
  bool windowShown() const { return windowShown_; }
  const std::string& windowTitle() const { return windowTitle_; }
  bool dialogOpen() const { return dialog_.open; }
  const std::string& dialogCaption() const { return dialog_.caption; }
  const std::vector<DialogButton>& dialogButtons() const { return dialog_.buttons; }
  const std::vector<HelpRecord>& helpCalls() const { return help_; }
  size_t actionsLeft() const { return input_.size() - nextAction_; }
  size_t queuedMessages() const { return queue_.size(); }
  const HeadlessAudio& audio() const { return audio_; }

  // Writes one trace line at the current time. Services that come later
  // (wave audio: `audio`; the settings store: `store`) report through here.
  // The fields are a JSON object (nlohmann/json.hpp).
  void traceEvent(const char* event);
  void traceEvent(const char* event, const nlohmann::ordered_json& fields);
  // Writes the frame as the next numbered PNG and traces it; false when no
  // frames folder is set or the file cannot be written.
  bool writeFrame();

 private:
  enum class WaitKind { Other, ClickWait, Choice };

  // A press and its release 50 ms later, of an action or a click wait's default.
  struct PendingClick {
    MessageType down = MessageType::LeftButtonDown;
    MessageType up = MessageType::LeftButtonUp;
    uint64_t pressAt = 0;
    uint64_t releaseAt = 0;
    bool pressed = false;
    uint32_t param = 0;  // the key, for a key's press
  };

  HeadlessPlatform(HeadlessOptions options, std::unique_ptr<uint32_t[]> frame);

  void advance(uint64_t milliseconds);
  void postDueClicks();
  void postEndedPieces();
  void traceAudio(const char* op, const std::string& name, uint32_t device, const nlohmann::ordered_json& more);
  void startPump();
  bool quitQueued() const;
  void serveInput(WaitKind wait);
  bool fits(const InputAction& action, WaitKind wait) const;
  bool apply(const InputAction& action);
  void giveDefault(WaitKind wait);
  WaitKind currentWait() const;
  const InputAction* firstActionAfterSleeps() const;
  bool clickInProgress() const;
  bool waitHolds(WaitKind wait) const;
  void addClick(MessageType down, MessageType up, uint64_t pressAt, uint32_t param = 0);
  bool applyKey(const InputAction& action);
  bool applyPad(const InputAction& action);
  enum class DialogKey { NotTaken, Taken, Pressed };
  DialogKey dialogKey(uint32_t key);
  void takeScreenshot();
  void pressButton(uint32_t number);

  // Clock and limit
  uint32_t startTick_ = 0;
  uint64_t elapsed_ = 0;
  uint64_t timeLimit_ = 600000;
  bool limitPassed_ = false;

  // Pump detection
  bool drawnOnce_ = false;  // the engine has drawn: its waits have begun
  bool pumpedBefore_ = false;
  bool inPump_ = false;
  bool sleptSincePump_ = false;
  uint64_t busyClock_ = 0;   // the clock when the steps below began
  uint32_t busySteps_ = 0;   // interpreter steps since the clock last moved

  // Input
  std::vector<InputAction> input_;
  size_t nextAction_ = 0;
  uint64_t notBefore_ = 0;  // set by `sleep`
  std::vector<PendingClick> clicks_;

  // Window and queue
  WindowProc windowProc_ = nullptr;
  void* windowUser_ = nullptr;
  std::string windowTitle_;
  bool windowShown_ = false;
  static constexpr size_t kFramePixels = size_t(kScreenWidth) * size_t(kScreenHeight);
  std::unique_ptr<uint32_t[]> frame_;
  std::deque<Message> queue_;

  ClickWaitPage lastClickWaitPage_;
  struct ClickWaitState {
    bool active = false;
    uint64_t startedAt = 0;
    bool defaultGiven = false;
  } clickWait_;

  struct DialogState {
    bool open = false;
    std::string caption;
    int width = 0, height = 0;
    DialogProc proc = nullptr;
    void* user = nullptr;
    std::vector<DialogButton> buttons;
    bool answered = false;
    int focused = 0;  // the button Return or Space presses
  } dialog_;

  // Player conveniences the engine reported.
  bool fastForward_ = false;
  bool backlogOpen_ = false;  // over a choice it hides the dialog

  MenuState menu_;
  Cursor cursor_ = Cursor::Arrow;
  bool autoMode_ = false;  // click waits then end by themselves: no default click
  int musicVolume_ = kMaxMusicVolume;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<HelpRecord> help_;
  HeadlessAudio audio_;

  TraceWriter trace_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<SettingsStore> readPagesStore_;  // untraced: not a use of the slots
  std::string configDir_;
  std::string framesDir_;
  int framesWritten_ = 0;
  int screenshotsWritten_ = 0;
};

}  // namespace rk
