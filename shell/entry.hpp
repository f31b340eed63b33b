// The program's entry function, shared by the game and the headless tool.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.hpp"

namespace rk {

// What a run left behind, for tools and tests that look at it afterwards.
struct RunReport {
  bool engineStarted = false;
  // 1 when the scenario reached its end, 0 when it stopped, -1 when it never ran.
  int scenarioResult = -1;
  int32_t flags[256] = {};
  int32_t eventSeen[256] = {};
  std::string scenarioName;  // Shift-JIS bytes
  std::string musicName;     // Shift-JIS bytes
  // The story did not reach its end, and the last message box was an error
  // (the engine stopped on it).
  bool stoppedOnError = false;
  bool otherCopyRunning = false;  // nothing ran: a copy was running, its window raised
};

// Runs the program on the given platform in the current working directory:
// single-instance check, window, display set-up, engine. Returns 0 on every path.
// Every message box is also told on standard error, explained.
// stepLimit (tools only): when non-zero the interpreter stops after that many
// steps, so arbitrary scenario bytes cannot loop forever without waiting.
int WinMain(Platform& platform, RunReport* report = nullptr, uint64_t stepLimit = 0);

}  // namespace rk
