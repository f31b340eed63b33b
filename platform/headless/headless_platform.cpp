#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/cp932_text.hpp"
#include "platform/player_settings.hpp"
#include "platform/png_frame.hpp"
#include "platform/headless/traced_settings_store.hpp"
#include "platform/keys.hpp"
#include "platform/pad_buttons.hpp"

namespace rk {
namespace {

constexpr uint64_t kClickHold = 50;          // ms between a press and its release
constexpr uint64_t kDefaultClickDelay = 50;  // ms from a click wait's start to its default press

bool isButtonUp(MessageType type) {
  return type == MessageType::LeftButtonUp || type == MessageType::RightButtonUp ||
         type == MessageType::KeyUp;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : HeadlessPlatform(std::move(options), std::make_unique<uint32_t[]>(kFramePixels)) {}  // black

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options, std::unique_ptr<uint32_t[]> frame)
    : startTick_(options.startTick),
      timeLimit_(options.timeLimit),
      input_(std::move(options.input)),
      frame_(std::move(frame)),
      trace_(options.trace),
      store_(makeTracedSettingsStore(makeFolderSettingsStore(options.storeDir),
                                     [this](const nlohmann::ordered_json& fields) {
                                       traceEvent("store", fields);
                                     })),
      readPagesStore_(options.storeDir.empty() ? nullptr : makeFolderSettingsStore(options.storeDir)),
      configDir_(std::move(options.configDir)),
      framesDir_(std::move(options.framesDir)) {}

// Every member is made again by the constructor, so nothing of the old run is
// left behind, whatever members the class gains later.
void HeadlessPlatform::restart(HeadlessOptions options) {
  std::unique_ptr<uint32_t[]> frame = std::move(frame_);
  std::memset(frame.get(), 0, kFramePixels * sizeof(uint32_t));
  std::destroy_at(this);
  ::new (static_cast<void*>(this)) HeadlessPlatform(std::move(options), std::move(frame));
}

// ---- remembered choices ----------------------------------------------------

RememberedChoices HeadlessPlatform::rememberedChoices() {
  if (configDir_.empty()) return {};
  std::string warning;
  const RememberedChoices choices = loadRememberedChoices(configDir_, &warning);
  if (!warning.empty()) std::fprintf(stderr, "rinkaden: %s; using the defaults\n", warning.c_str());
  return choices;
}

void HeadlessPlatform::rememberChoices(const RememberedChoices& choices) {
  std::string error;
  if (!configDir_.empty() && !saveRememberedChoices(configDir_, choices, &error))
    std::fprintf(stderr, "rinkaden: the choice is not remembered: %s\n", error.c_str());
}

// ---- clock -----------------------------------------------------------------

void HeadlessPlatform::sleep(uint32_t milliseconds) {
  advance(milliseconds);
  sleptSincePump_ = true;
  inPump_ = false;
}

void HeadlessPlatform::advance(uint64_t milliseconds) {
  elapsed_ += milliseconds;
  postDueClicks();
  postEndedPieces();
  if (!limitPassed_ && elapsed_ > timeLimit_) {
    limitPassed_ = true;
    postQuitMessage();
  }
}

void HeadlessPlatform::postDueClicks() {
  for (PendingClick& click : clicks_) {
    if (!click.pressed && elapsed_ >= click.pressAt) {
      click.pressed = true;
      postMessage(Message{click.down, click.param, MessageTarget::MainWindow});
    }
    if (click.pressed && elapsed_ >= click.releaseAt)
      postMessage(Message{click.up, click.param, MessageTarget::MainWindow});
  }
  std::erase_if(clicks_, [&](const PendingClick& c) { return c.pressed && elapsed_ >= c.releaseAt; });
}

// ---- wave audio ---------------------------------------------------------------

void HeadlessPlatform::postEndedPieces() {
  for (uint32_t device : audio_.takeEnded(elapsed_))
    postMessage(Message{MessageType::MusicNotify, device, MessageTarget::MainWindow});
}

void HeadlessPlatform::traceAudio(const char* op, const std::string& name, uint32_t device,
                                  const nlohmann::ordered_json& more) {
  nlohmann::ordered_json fields{{"op", op}, {"name", utf8FromCp932(name)}, {"device", device}};
  for (const auto& [key, value] : more.items()) fields[key] = value;
  traceEvent("audio", fields);
}

uint32_t HeadlessPlatform::openWave(const char* name, uint32_t& device) {
  const std::string piece = name ? name : "";
  const uint32_t error = audio_.open(piece, device);
  traceAudio("open", piece, device, error ? nlohmann::ordered_json{{"error", error}} : nlohmann::ordered_json{});
  return error;
}

uint32_t HeadlessPlatform::playWave(uint32_t device, WavePlay how) {
  const HeadlessAudio::Device* piece = audio_.find(device);
  const uint32_t error = audio_.play(device, how, elapsed_);
  traceAudio("play", piece ? piece->name : "", device, {{"loop", how != WavePlay::Wait}});
  if (error || how != WavePlay::Wait) return error;
  // Played to its end: the clock moves by the piece's length, as a sleep
  // would; fast-forward ends the piece at once.
  if (!fastForward_) advance(piece->milliseconds);
  sleptSincePump_ = true;
  inPump_ = false;
  return 0;
}

uint32_t HeadlessPlatform::closeWave(uint32_t device) {
  const HeadlessAudio::Device* piece = audio_.find(device);
  traceAudio("close", piece ? piece->name : "", device, nlohmann::ordered_json{});
  return audio_.close(device);
}

// ---- message queue ---------------------------------------------------------

bool HeadlessPlatform::peekMessage() {
  if (!inPump_) startPump();
  if (queue_.empty()) {
    inPump_ = false;
    sleptSincePump_ = false;
    return false;
  }
  return true;
}

void HeadlessPlatform::startPump() {
  if (pumpedBefore_ && !sleptSincePump_) advance(1);
  pumpedBefore_ = true;
  inPump_ = true;
  // Past the limit every pump sees the quit message, even when a wait that
  // ignores its result (the staff roll's click wait) has swallowed one.
  if (limitPassed_ && !quitQueued()) postQuitMessage();
  serveInput(currentWait());
}

bool HeadlessPlatform::pumpDueWhileBusy() {
  if (elapsed_ != busyClock_) {
    busyClock_ = elapsed_;
    busySteps_ = 0;
  }
  if (++busySteps_ < kBusyStepsPerMs) return false;
  // The steps were a millisecond's work, as if slept; the pump that follows
  // adds nothing of its own.
  sleep(1);
  busyClock_ = elapsed_;
  busySteps_ = 0;
  return true;
}

bool HeadlessPlatform::quitQueued() const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const Message& m) { return m.type == MessageType::Quit; });
}

bool HeadlessPlatform::getMessage(Message& message) {
  if (queue_.empty()) {
    // Would block for ever: nothing can come. Treat it as the end of the run.
    message = Message{MessageType::Quit, 0, MessageTarget::MainWindow};
    inPump_ = false;
    return false;
  }
  message = queue_.front();
  queue_.pop_front();
  if (message.type == MessageType::Quit) {
    inPump_ = false;
    sleptSincePump_ = false;
    return false;
  }
  return true;
}

void HeadlessPlatform::dispatchMessage(const Message& message) {
  if (message.type == MessageType::Quit) return;
  if (message.target == MessageTarget::Dialog) {
    // Messages for a dialog that is gone are dropped, as for a destroyed window.
    if (dialog_.open && dialog_.proc) dialog_.proc(dialog_.user, message);
    return;
  }
  if (windowProc_) windowProc_(windowUser_, message);
}

void HeadlessPlatform::postQuitMessage() {
  queue_.push_back(Message{MessageType::Quit, 0, MessageTarget::MainWindow});
}

bool HeadlessPlatform::createMainWindow(const char*, const char* title, WindowProc proc,
                                        void* user) {
  if (!proc) return false;
  windowProc_ = proc;
  windowUser_ = user;
  windowTitle_ = title ? title : "";
  windowProc_(windowUser_, Message{MessageType::Create, 0, MessageTarget::MainWindow});
  return true;
}

// ---- scripted input ----------------------------------------------------------

HeadlessPlatform::WaitKind HeadlessPlatform::currentWait() const {
  if (dialog_.open) return WaitKind::Choice;
  if (clickWait_.active) return WaitKind::ClickWait;
  return WaitKind::Other;
}

const InputAction* HeadlessPlatform::firstActionAfterSleeps() const {
  for (size_t i = nextAction_; i < input_.size(); ++i)
    if (input_[i].kind != InputKind::Sleep) return &input_[i];
  return nullptr;
}

// A press whose release the engine has not taken yet: the next action waits
// for it, or two presses would reach the engine in one pump.
bool HeadlessPlatform::clickInProgress() const {
  if (!clicks_.empty()) return true;
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const Message& m) { return isButtonUp(m.type); });
}

// A click wait or a choice waits for the next action when it fits there,
// even while a `sleep` holds it back, rather than take its default.
bool HeadlessPlatform::waitHolds(WaitKind wait) const {
  if (wait == WaitKind::ClickWait && clickInProgress()) return true;
  const InputAction* next = firstActionAfterSleeps();
  return next && fits(*next, wait);
}

bool HeadlessPlatform::fits(const InputAction& action, WaitKind wait) const {
  switch (action.kind) {
    case InputKind::Menu:
    case InputKind::Close:
    case InputKind::Key:
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::Wheel:
    case InputKind::Pad:
    case InputKind::PadDown:
    case InputKind::PadUp:
      return true;
    case InputKind::Click:
    case InputKind::RightClick:
      return wait == WaitKind::ClickWait;
    case InputKind::Choose:
      return wait == WaitKind::Choice && !backlogOpen_;
    default:
      return false;  // message box answers; `sleep` is taken before
  }
}

void HeadlessPlatform::serveInput(WaitKind wait) {
  // The entry function pumps before the display is set up; actions wait for
  // the engine, which draws before its first wait.
  if (!drawnOnce_) return;
  bool acted = false;
  while (!clickInProgress() && nextAction_ < input_.size() && elapsed_ >= notBefore_) {
    const InputAction& action = input_[nextAction_];
    if (action.kind == InputKind::Sleep) {
      ++nextAction_;
      notBefore_ = elapsed_ + action.value;
      continue;
    }
    if (!fits(action, wait)) break;
    ++nextAction_;
    acted = true;
    if (!apply(action)) break;
  }
  // The engine sees what an action did before a default follows it.
  if (!acted) giveDefault(wait);
}

// False after a press: one press a pump.
bool HeadlessPlatform::apply(const InputAction& action) {
  switch (action.kind) {
    case InputKind::Menu:
      // The menu opens, then the item is chosen; a grey one cannot be, and
      // the action is used up all the same.
      if (menu_.enabled(action.value)) {
        postMessage(Message{MessageType::MenuOpening, 0, MessageTarget::MainWindow});
        postMessage(Message{MessageType::Command, action.value, MessageTarget::MainWindow});
      }
      return true;
    case InputKind::Close:
      postMessage(Message{MessageType::Close, 0, MessageTarget::MainWindow});
      return true;
    case InputKind::Click:
      addClick(MessageType::LeftButtonDown, MessageType::LeftButtonUp, elapsed_);
      return false;
    case InputKind::RightClick:
      addClick(MessageType::RightButtonDown, MessageType::RightButtonUp, elapsed_);
      return false;
    case InputKind::Choose:
      pressButton(action.value);
      return false;
    case InputKind::Key:
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      return applyKey(action);
    case InputKind::Pad:
    case InputKind::PadDown:
    case InputKind::PadUp:
      return applyPad(action);
    case InputKind::Wheel:
      // Over a choice taller than the window the wheel scrolls the dialog,
      // which shows nothing here.
      if (!dialog_.open || backlogOpen_ || dialog_.height <= kScreenHeight)
        postMessage(Message{MessageType::MouseWheel, action.value, MessageTarget::MainWindow});
      return true;
    default:
      return true;
  }
}

// As the desktop backend: the choice dialog and the screenshot keys are the
// backend's own; other keys go to the window procedure.
bool HeadlessPlatform::applyKey(const InputAction& action) {
  const Key key = Key(action.value);
  if (dialog_.open && !dialog_.answered && !backlogOpen_) {
    switch (action.kind == InputKind::KeyUp ? DialogKey::NotTaken : dialogKey(action.value)) {
      case DialogKey::Pressed: return false;
      case DialogKey::Taken: return true;
      case DialogKey::NotTaken: break;
    }
  }
  if (key == Key::F12 || key == Key::Print) {
    if (action.kind != InputKind::KeyUp) takeScreenshot();
    return true;
  }
  if (key == Key::F11) return true;  // full screen: no window here
  if (action.kind == InputKind::Key) {
    addClick(MessageType::KeyDown, MessageType::KeyUp, elapsed_, action.value);
    return false;
  }
  const MessageType type = action.kind == InputKind::KeyDown ? MessageType::KeyDown : MessageType::KeyUp;
  postMessage(Message{type, action.value, MessageTarget::MainWindow});
  return true;
}

// As the desktop backend: a pad button is the key or mouse button it stands
// for. There is no menu bar here, so Start does nothing.
bool HeadlessPlatform::applyPad(const InputAction& action) {
  const PadButton button = PadButton(action.value);
  InputAction key = action;
  key.kind = action.kind == InputKind::Pad ? InputKind::Key
             : action.kind == InputKind::PadDown ? InputKind::KeyDown : InputKind::KeyUp;
  if (dialog_.open && !dialog_.answered) {
    key.value = uint32_t(focusKeyOf(button));
    return key.value == uint32_t(Key::Unknown) || applyKey(key);
  }
  if (button == PadButton::A || button == PadButton::B) {
    const bool left = button == PadButton::A;
    const MessageType down = left ? MessageType::LeftButtonDown : MessageType::RightButtonDown;
    const MessageType up = left ? MessageType::LeftButtonUp : MessageType::RightButtonUp;
    if (action.kind == InputKind::Pad) {
      addClick(down, up, elapsed_);
      return false;
    }
    postMessage(Message{action.kind == InputKind::PadDown ? down : up, 0, MessageTarget::MainWindow});
    return true;
  }
  key.value = uint32_t(readingKeyOf(button));
  return key.value == uint32_t(Key::Unknown) || applyKey(key);
}

// Arrows move the focus, Return or Space press the focused button, a digit its button.
HeadlessPlatform::DialogKey HeadlessPlatform::dialogKey(uint32_t code) {
  const Key key = Key(code);
  const int count = int(dialog_.buttons.size());
  if (count == 0) return DialogKey::NotTaken;
  switch (key) {
    case Key::Down:
    case Key::Right: dialog_.focused = (dialog_.focused + 1) % count; return DialogKey::Taken;
    case Key::Up:
    case Key::Left: dialog_.focused = (dialog_.focused + count - 1) % count; return DialogKey::Taken;
    case Key::Return:
    case Key::Space: pressButton(uint32_t(dialog_.focused + 1)); return DialogKey::Pressed;
    default:
      if (code >= uint32_t(Key::Digit1) && code <= uint32_t(Key::Digit9)) {
        const uint32_t number = code - uint32_t(Key::Digit1) + 1;
        if (number > uint32_t(count)) return DialogKey::Taken;
        pressButton(number);
        return DialogKey::Pressed;
      }
      return DialogKey::NotTaken;
  }
}

void HeadlessPlatform::giveDefault(WaitKind wait) {
  // In auto mode the click wait's own pause is its default.
  if (wait == WaitKind::ClickWait && !autoMode_ && !clickWait_.defaultGiven && !waitHolds(wait)) {
    clickWait_.defaultGiven = true;
    addClick(MessageType::LeftButtonDown, MessageType::LeftButtonUp,
             clickWait_.startedAt + kDefaultClickDelay);
  }
  if (wait == WaitKind::Choice && !dialog_.answered && !waitHolds(wait)) {
    // The backlog over a choice hides it: a click on the window closes the backlog first.
    if (backlogOpen_) {
      if (!clickInProgress()) addClick(MessageType::LeftButtonDown, MessageType::LeftButtonUp, elapsed_);
      return;
    }
    if (!dialog_.buttons.empty()) pressButton(1);
    dialog_.answered = true;  // a choice without buttons waits for a load or the end
  }
}

void HeadlessPlatform::addClick(MessageType down, MessageType up, uint64_t pressAt, uint32_t param) {
  pressAt = std::max(pressAt, elapsed_);
  clicks_.push_back(PendingClick{down, up, pressAt, pressAt + kClickHold, false, param});
  postDueClicks();
}

// A button that does not exist cannot be pressed: the action is used up, nothing happens.
void HeadlessPlatform::pressButton(uint32_t number) {
  if (number == 0 || number > dialog_.buttons.size()) return;
  dialog_.answered = true;
  postMessage(Message{MessageType::DialogCommand, dialog_.buttons[number - 1].id,
                      MessageTarget::Dialog});
  traceEvent("chosen", {{"index", number}});
}

// ---- cursor and click waits -------------------------------------------------

Cursor HeadlessPlatform::setCursor(Cursor cursor) {
  const Cursor previous = cursor_;
  cursor_ = cursor;
  return previous;
}

void HeadlessPlatform::clickWaitBegan(const ClickWaitPage& page) {
  lastClickWaitPage_ = page;
  clickWait_ = ClickWaitState{true, elapsed_, false};
  traceEvent("clickwait");
  writeFrame();
}

void HeadlessPlatform::clickWaitEnded() {
  clickWait_.active = false;
  // A default press not made yet belongs to this wait only; a release always comes.
  std::erase_if(clicks_, [](const PendingClick& c) { return !c.pressed; });
}

// ---- menu, message boxes, dialogs -------------------------------------------

void HeadlessPlatform::setMenuItemText(uint32_t id, const std::string& text) {
  if (menu_.setText(id, text)) traceEvent("menu", {{"id", id}, {"text", utf8FromCp932(text)}});
}

void HeadlessPlatform::checkMenuItem(uint32_t id, bool checked) {
  if (menu_.setChecked(id, checked))
    traceEvent("menu", {{"id", id}, {"checked", checked}, {"enabled", menu_.enabled(id)}});
}

void HeadlessPlatform::enableMenuItem(uint32_t id, bool enabled) {
  if (menu_.setEnabled(id, enabled))
    traceEvent("menu", {{"id", id}, {"checked", menu_.checked(id)}, {"enabled", enabled}});
}

// Answered at once, so no virtual time passes; messages posted meanwhile stay
// queued for the engine's next pump.
int HeadlessPlatform::messageBox(const std::string& text, const std::string& caption,
                                 uint32_t type) {
  int answer = kIdOk;
  if (nextAction_ < input_.size() && elapsed_ >= notBefore_) {
    const InputAction& action = input_[nextAction_];
    if (action.kind == InputKind::Ok || action.kind == InputKind::Cancel) {
      ++nextAction_;
      // A box with only OK has no Cancel to press: it still answers OK.
      const bool hasCancel = (type & 0x0F) == kMbOkCancel;
      answer = action.kind == InputKind::Cancel && hasCancel ? kIdCancel : kIdOk;
    }
  }
  messageBoxes_.push_back(MessageBoxRecord{now(), type, caption, text, answer});
  if (trace_.enabled())
    traceEvent("msgbox", {{"type", type},
                          {"caption", utf8FromCp932(caption)},
                          {"text", utf8FromCp932(text)},
                          {"answer", answer == kIdOk ? "ok" : "cancel"}});
  return answer;
}

bool HeadlessPlatform::createButtonDialog(const std::string& caption, int outerWidth,
                                          int outerHeight, DialogProc proc, void* user) {
  if (!proc) return false;
  dialog_ = DialogState{true, caption, outerWidth, outerHeight, proc, user, {}, false, 0};
  proc(user, Message{MessageType::DialogInit, 0, MessageTarget::Dialog});
  if (!dialog_.open) return true;  // the procedure closed it again
  if (trace_.enabled()) {
    nlohmann::ordered_json options = nlohmann::ordered_json::array();
    for (const DialogButton& button : dialog_.buttons) options.push_back(utf8FromCp932(button.text));
    traceEvent("choice", {{"options", options}, {"width", outerWidth}, {"height", outerHeight}});
  }
  writeFrame();
  return true;
}

bool HeadlessPlatform::addDialogButton(const DialogButton& button) {
  if (!dialog_.open) return false;
  dialog_.buttons.push_back(button);
  return true;
}

void HeadlessPlatform::destroyButtonDialog() {
  if (!dialog_.open) return;
  const DialogProc proc = dialog_.proc;
  void* user = dialog_.user;
  dialog_.open = false;
  proc(user, Message{MessageType::DialogDestroy, 0, MessageTarget::Dialog});
}

// ---- outputs ----------------------------------------------------------------

void HeadlessPlatform::traceEvent(const char* event) { traceEvent(event, nlohmann::ordered_json{}); }

void HeadlessPlatform::traceEvent(const char* event, const nlohmann::ordered_json& fields) {
  trace_.write(now(), event, fields);
}

void HeadlessPlatform::skipChanged(bool on) { traceEvent("skip", {{"on", on}}); }

void HeadlessPlatform::fastForwardChanged(bool on) {
  fastForward_ = on;
  traceEvent("fastforward", {{"on", on}});
}

void HeadlessPlatform::setClipboardText(const std::string& utf8) { traceEvent("clipboard", {{"text", utf8}}); }

void HeadlessPlatform::backlogChanged(bool open, int lines) {
  backlogOpen_ = open;
  traceEvent("backlog", {{"op", open ? "open" : "close"}, {"lines", lines}});
  // A click on the backlog only closes it: the click wait it was opened in
  // starts its default over, or a run whose input ends there would never end.
  if (!open && clickWait_.active) clickWait_ = ClickWaitState{true, elapsed_, false};
}

void HeadlessPlatform::autoModeChanged(bool on) {
  autoMode_ = on;
  traceEvent("auto", {{"on", on}});
}

void HeadlessPlatform::setMusicVolume(int level) {
  musicVolume_ = level;
  traceEvent("volume", {{"level", level}});
}

void HeadlessPlatform::showNotice(const std::string& utf8) { traceEvent("notice", {{"text", utf8}}); }

// A screenshot of a run without a window goes to the frames folder, if any.
void HeadlessPlatform::takeScreenshot() {
  if (framesDir_.empty()) return;
  char name[40];
  std::snprintf(name, sizeof name, "screenshot%04d.png", screenshotsWritten_ + 1);
  if (!writePngFrame(framesDir_ + "/" + name, frame_.get(), kScreenWidth, kScreenHeight)) return;
  ++screenshotsWritten_;
  traceEvent("screenshot", {{"file", name}});
}

bool HeadlessPlatform::writeFrame() {
  if (framesDir_.empty()) return false;
  char name[32];
  std::snprintf(name, sizeof name, "%04d.png", framesWritten_ + 1);
  if (!writePngFrame(framesDir_ + "/" + name, frame_.get(), kScreenWidth, kScreenHeight))
    return false;
  ++framesWritten_;
  traceEvent("frame", {{"file", name}});
  return true;
}

}  // namespace rk
