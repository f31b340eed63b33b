/*
 * Starts a program through /bin/sh inside a given folder, with the test's environment overlaid by
 * the given entries, and keeps its pid. The process is reaped either by waitForExit polling or by
 * the destructor killing it. status_ stays -1 until an exit is reaped, which is what tells the
 * destructor to kill. The shell helpers read a command's output through popen; startWindowManager
 * relaunches openbox until the root window reports a window manager.
 */
#include "tests/sdl/game_process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <thread>

extern char** environ;

namespace rk::test {

namespace {

// The name is everything before the first '='; an entry without '=' is its own name.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

GameProcess::GameProcess(const std::filesystem::path& program, const std::filesystem::path& folder,
                         const std::vector<std::string>& environment, const std::filesystem::path& errors) {
  std::vector<std::string> entries = environment;
  // Given entries come first; an inherited one is kept only when no given entry shares its name,
  // so "HOME=/x" replaces the test's HOME.
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    bool replaced = false;
    for (const std::string& added : environment) replaced = replaced || nameOf(added) == nameOf(entry);
    if (!replaced) entries.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The program takes the folder it is started in as the story's folder.
  std::string command = "cd '" + folder.string() + "' && exec '" + program.string() + "'";
  if (!errors.empty()) command += " 2>'" + errors.string() + "'";
  char shell[] = "sh", dashC[] = "-c";
  char* argv[] = {shell, dashC, command.data(), nullptr};
  // On failure pid_ becomes -1, so started() is false and the destructor and waitForExit do
  // nothing.
  if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int GameProcess::waitForExit(std::chrono::milliseconds timeout) {
  // A recorded status is returned again without another waitpid, since that pid is already reaped.
  if (pid_ <= 0 || status_ >= 0) return status_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Exit code 1 gives 1; death by SIGKILL (9) gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      return status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  // status_ stays -1, so a later call can wait again.
  return -1;
}

std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

std::string commandWord(const std::string& command) {
  std::string output = commandOutput(command);
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

std::unique_ptr<GameProcess> startWindowManager(const std::filesystem::path& home) {
  using namespace std::chrono_literals;
  const auto managed = [] { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0; };
  std::unique_ptr<GameProcess> windowManager;
  // Each new attempt replaces windowManager, whose destructor kills the previous openbox if it is
  // still running.
  for (int attempt = 0; attempt < 5 && !managed(); ++attempt) {
    windowManager = std::make_unique<GameProcess>("openbox", home, std::vector<std::string>{"HOME=" + home.string()});
    const auto end = std::chrono::steady_clock::now() + 3s;
    // Waits up to 3 s, stopping early once a manager is seen or openbox has exited.
    while (!managed() && windowManager->waitForExit(100ms) == -1 && std::chrono::steady_clock::now() < end) {
    }
  }
  return managed() ? std::move(windowManager) : nullptr;
}

}  // namespace rk::test
