// The game program on a real X display: one copy at a time, and a story
// folder without "seen0.snr" shows the engine's stop message and ends with 0.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace rk {
namespace {

using namespace std::chrono_literals;

pid_t startGame(const std::filesystem::path& folder) {
  // The program takes the folder it is started in as the story's folder.
  const std::string command = "cd '" + folder.string() + "' && exec '" RINKADEN_GAME_PROGRAM "'";
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  return pid;
}

// The exit status, or -1 when the process is still running after the timeout.
int waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

bool windowNamed(const std::string& name) {
  return std::system(("xdotool search --onlyvisible --name '^" + name + "$' > /dev/null").c_str()) == 0;
}

TEST(GameProgram, SecondCopyEndsSilentlyAndAMissingStoryIsReported) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
  test::TempDir story, runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);

  const pid_t first = startGame(story.path());
  ASSERT_GT(first, 0);
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!windowNamed("Rinkaden") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(windowNamed("Rinkaden"));

  const pid_t second = startGame(story.path());
  ASSERT_GT(second, 0);
  EXPECT_EQ(waitForExit(second, 5s), 0);

  // The first copy waits in its stop message ("mesk don't open! seen0.snr"); Enter answers it.
  std::this_thread::sleep_for(500ms);
  // The key goes where the pointer is (no window manager): over the window first.
  ASSERT_EQ(std::system("xdotool mousemove --sync 512 384 && xdotool key Return"), 0);
  const int status = waitForExit(first, 10s);
  if (status < 0) {
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
  }
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace rk
