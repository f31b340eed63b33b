// The game program started as a player starts it: in the story's folder,
// with no arguments. The test keeps the process id to wait for its exit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rk::test {

class GameProcess {
 public:
  // environment: NAME=VALUE entries added to (or replacing) the test's own;
  // errors: a file that gets the program's standard error, if given.
  GameProcess(const std::filesystem::path& program, const std::filesystem::path& folder,
              const std::vector<std::string>& environment = {}, const std::filesystem::path& errors = {});
  // A program still running when the test ends is killed, so no stray
  // window outlives the test.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status; -1 while it still runs after the timeout; 128 + signal when killed.
  int waitForExit(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Starts openbox on the test's display, home its home folder; null when it
// could not be started. The server resets whenever its last client leaves,
// and a window manager that connects during a reset is refused: it tries again.
std::unique_ptr<GameProcess> startWindowManager(const std::filesystem::path& home);

// What a shell command printed, byte for byte (a screenshot, say).
std::string commandOutput(const std::string& command);
// The same without trailing line breaks and blanks: a window id, a number.
std::string commandWord(const std::string& command);

}  // namespace rk::test
