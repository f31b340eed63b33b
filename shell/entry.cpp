/*
 * Runs one session of the program. It refuses to start when another copy runs, then builds the
 * engine context and ties to it the music player, backlog, read-page record, page-text outputs and
 * a message-box hook that explains every box on standard error. The window is created and shown,
 * pending messages pumped and the display set up, in that order, before the engine runs.
 * Afterwards the page on screen is completed, read pages are saved, and the optional report is
 * filled from the context's final story fields.
 */
#include "shell/entry.hpp"

#include <cstring>
#include <iostream>
#include <memory>

#include "engine/context.hpp"
#include "engine/interpreter.hpp"
#include "engine/script_fields.hpp"
#include "music/music_player.hpp"
#include "platform/pump.hpp"
#include "shell/backlog.hpp"
#include "shell/display.hpp"
#include "shell/message_report.hpp"
#include "shell/page_text_outputs.hpp"
#include "shell/read_pages.hpp"
#include "shell/remembered_choices.hpp"
#include "shell/window_proc.hpp"

namespace rk {
namespace {

// The class name is also what the single-instance check looks for.
constexpr const char* kWindowClass = "RIN BY Vask";
constexpr const char* kTitle = "Rinkaden";

void fillReport(const EngineContext& context, RunReport& report) {
  std::memcpy(report.flags, context.flags, sizeof report.flags);
  std::memcpy(report.eventSeen, context.eventSeen, sizeof report.eventSeen);
  report.scenarioName = readNameField(context.scenarioName);
  report.musicName = readNameField(context.musicName);
}

}  // namespace

int WinMain(Platform& platform, RunReport* report, uint64_t stepLimit) {
  // When another copy is running nothing is created, and only the report is marked.
  if (platform.anotherCopyRunning(kWindowClass)) {
    if (report) report->otherCopyRunning = true;
    return 0;
  }

  // Outlives the context; its exit-time close runs as the entry function returns.
  MusicPlayer musicPlayer(&platform);
  // These objects are declared before the context, so they are destroyed after it and its pointers
  // to them never dangle while it lives.
  Backlog backlog;
  ReadPages readPages;
  uint32_t lastMessageType = 0;  // outlives the context, which reports into it
  auto context = std::make_unique<EngineContext>();
  context->window = &platform;
  context->musicPlayer = &musicPlayer;
  context->backlog = &backlog;
  context->stepLimit = stepLimit;
  storeNameField(context->title, kTitle);
  connectPageTextOutputs(*context);
  readPages.connect(*context);
  EngineContext* engine = context.get();
  // The hook keeps the type of the last box for stoppedOnError. It captures the raw context
  // pointer, which stays valid for the whole function.
  context->messageShown = [engine, &lastMessageType](const std::string& text, const std::string& caption,
                                                     uint32_t type) {
    lastMessageType = type;
    std::cerr << "rinkaden: " << explainMessage(*engine, text, caption, type) << "\n";
  };

  if (!platform.createMainWindow(kWindowClass, kTitle, windowProc, context.get())) return 0;
  platform.showMainWindow();
  // Pending window messages are handled before the display is set up on the shown window.
  if (!pumpMessages(*context->window)) return 0;
  if (!setUpDisplay(*context)) return 0;
  applyRememberedChoices(*context);

  int scenarioResult = -1;
  const int started = runEngine(*context, &scenarioResult);
  // The page on screen when the story ends completes too (text log, clipboard).
  context->pageText.clearPage();
  // Saved after clearPage, so the final page is included.
  readPages.save();
  if (report) {
    report->engineStarted = started != 0;
    report->scenarioResult = scenarioResult;
    // A stop with an error box as the last box counts as an error: a scenarioResult of 0 after an
    // exclamation box is true. A result of 1 is never an error.
    report->stoppedOnError = scenarioResult != 1 && isErrorMessage(lastMessageType);
    fillReport(*context, *report);
  }
  // The same 0 is returned on every path; failures show only in the report.
  return 0;
}

}  // namespace rk
