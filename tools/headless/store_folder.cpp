#include "tools/headless/store_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "tools/headless/command_line.hpp"

namespace fs = std::filesystem;

namespace rk::headless {
namespace {

// The temporary folder to remove when a signal ends the run. Written before
// the handlers are set, only read by them.
char removeOnSignal[4096];

const int kCleanedSignals[] = {SIGTERM, SIGINT};

// Removes a folder tree with calls that are safe in a signal handler (no
// allocation, no locks): entries are unlinked as they are listed, and the
// listing starts again while a pass removed something, since unlinking while
// listing may skip entries. True when the folder is gone.
bool removeTreeAt(int parent, const char* name, int depth) {
  if (depth > 8) return false;  // far deeper than any store
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    alignas(dirent64) char entries[2048];
    for (bool removed = true; removed;) {
      removed = false;
      ::lseek(folder, 0, SEEK_SET);
      ssize_t length;
      while ((length = ::getdents64(folder, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < length;) {
          const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
          at += entry->d_reclen;
          const char* entryName = entry->d_name;
          if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0) continue;
          if (::unlinkat(folder, entryName, 0) == 0)
            removed = true;
          else if (errno == EISDIR && removeTreeAt(folder, entryName, depth + 1))
            removed = true;
        }
      }
    }
    ::close(folder);
  }
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void removeTemporaryStoreAndDie(int signal) {
  const int saved = errno;
  removeTreeAt(AT_FDCWD, removeOnSignal, 0);
  errno = saved;
  // The handler was reset as it ran: the signal ends the process as usual.
  ::raise(signal);
}

void setSignalCleanup(bool on) {
  struct sigaction action {};
  action.sa_handler = on ? removeTemporaryStoreAndDie : SIG_DFL;
  action.sa_flags = on ? SA_RESETHAND : 0;
  sigemptyset(&action.sa_mask);
  for (int signal : kCleanedSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kCleanedSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace

StoreFolder::StoreFolder(const std::string& given) {
  if (given.empty()) {
    std::string pattern = fs::absolute(fs::temp_directory_path() / "rinkaden-store-XXXXXX").string();
    if (pattern.size() >= sizeof removeOnSignal) throw UsageError("cannot make a temporary store folder");
    // No signal between making the folder and being ready to remove it.
    sigset_t cleaned, previous;
    sigemptyset(&cleaned);
    for (int signal : kCleanedSignals) sigaddset(&cleaned, signal);
    ::sigprocmask(SIG_BLOCK, &cleaned, &previous);
    const bool made = ::mkdtemp(pattern.data()) != nullptr;
    if (made) {
      std::memcpy(removeOnSignal, pattern.c_str(), pattern.size() + 1);
      setSignalCleanup(true);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!made) throw UsageError("cannot make a temporary store folder");
    path_ = pattern;
    temporary_ = true;
  } else {
    std::error_code ec;
    fs::create_directories(given, ec);
    if (!fs::is_directory(given)) throw UsageError("cannot use the store folder " + given);
    path_ = fs::absolute(given);
  }
  ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
}

StoreFolder::~StoreFolder() {
  if (!temporary_) return;
  setSignalCleanup(false);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace rk::headless
