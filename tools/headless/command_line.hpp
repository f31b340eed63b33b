// The command line of rinkaden-headless.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rk::headless {

struct CommandLine {
  std::string input;   // input actions; none when empty
  std::string trace;   // JSON lines; none when empty
  std::string frames;  // PNG frames; none when empty
  std::string store;   // settings store; a fresh temporary folder when empty
  std::string config;  // remembered menu choices (rinkaden/settings.conf); none when empty
  uint64_t limit = 600000;
  std::string gameDir;
  bool helpShown = false;  // --help: the usage was printed, nothing to run
};

// A command line that cannot be run: its message says why.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* usageText();

// Throws UsageError.
CommandLine parseCommandLine(int argc, char** argv);

}  // namespace rk::headless
