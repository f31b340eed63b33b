#include "platform/sdl/instance_lock.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rk {

namespace {

// A folder is this user's own when it is a real folder (not a link), the
// user owns it and no one else may write or enter it.
bool ownFolder(const std::string& path, std::string& problem) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    problem = path + " is not a folder";
  } else if (info.st_uid != getuid()) {
    problem = path + " belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    problem = path + " is open to other users";
  } else {
    return true;
  }
  return false;
}

std::string displayName() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) display = std::getenv("WAYLAND_DISPLAY");
  return display && *display ? display : "none";
}

bool fitsSocket(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

sockaddr_un socketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// Asks the copy that holds the lock to raise its window, never waiting
// long: a copy that is stopped or too busy to take calls is simply not asked.
// Its queue being full means that earlier copies have asked already.
void askToRaise(const std::string& socketPath) {
  constexpr int kAnswerWaitMs = 200;
  if (!fitsSocket(socketPath)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const sockaddr_un address = socketAddress(socketPath);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EINPROGRESS) {
    pollfd connecting{fd, POLLOUT, 0};
    (void)poll(&connecting, 1, kAnswerWaitMs);
  }
  close(fd);
}

void reportUnlocked(const std::string& why) {
  std::fprintf(stderr, "rinkaden: running without the one-copy lock: %s\n", why.c_str());
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

std::string InstanceLock::lockFolder(std::string& problem) {
  // Not $XDG_RUNTIME_DIR first: a copy started with another one would take
  // another lock and open a second window on the same display.
  const std::string own = "/tmp/rinkaden-" + std::to_string(getuid());
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = own + ": " + std::strerror(errno);
  } else if (ownFolder(own, problem)) {
    return own;
  }
  // Someone else's folder under that name: the session's own runtime folder will do.
  std::string runtimeProblem;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    if (ownFolder(runtime, runtimeProblem)) return runtime;
    problem += "; " + runtimeProblem;
  }
  return "";
}

std::string InstanceLock::lockName(const std::string& windowClass, const std::string& display) {
  // ":0", ":0.0" and "unix:0" (the local socket, said outright) are the same display.
  std::string shownDisplay = display.starts_with("unix:") ? display.substr(4) : display;
  const size_t colon = shownDisplay.rfind(':');
  const size_t dot = shownDisplay.rfind('.');
  if (colon != std::string::npos && dot != std::string::npos && dot > colon) shownDisplay.resize(dot);
  std::string name = "rinkaden-";
  for (unsigned char c : windowClass + "-" + shownDisplay) name += std::isalnum(c) || c == '-' ? char(c) : '_';
  return name;
}

bool InstanceLock::heldElsewhere(const std::string& windowClass) {
  release();
  std::string problem;
  const std::string folder = lockFolder(problem);
  if (folder.empty()) {
    reportUnlocked(problem);
    return false;
  }
  return heldElsewhereIn(folder, windowClass, displayName());
}

bool InstanceLock::heldElsewhereIn(const std::string& folder, const std::string& windowClass,
                                   const std::string& display) {
  release();
  const std::string stem = folder + "/" + lockName(windowClass, display);
  const std::string lockPath = stem + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    reportUnlocked(lockPath + ": " + std::strerror(errno));
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      askToRaise(stem + ".sock");
      return true;
    }
    reportUnlocked(lockPath + ": " + std::strerror(error));
    return false;
  }
  fd_ = fd;

  // Only the lock's holder touches the socket, so an old one is stale.
  socketPath_ = stem + ".sock";
  if (!fitsSocket(socketPath_)) return false;
  unlink(socketPath_.c_str());
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const sockaddr_un address = socketAddress(socketPath_);
  if (listener_ >= 0 && (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                         listen(listener_, 4) != 0)) {
    close(listener_);
    listener_ = -1;
  }
  return false;
}

bool InstanceLock::raiseRequested() {
  bool asked = false;
  while (listener_ >= 0) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) break;
    close(connection);
    asked = true;
  }
  return asked;
}

void InstanceLock::release() {
  if (listener_ >= 0) {
    close(listener_);
    unlink(socketPath_.c_str());
    listener_ = -1;
  }
  if (fd_ < 0) return;
  close(fd_);  // closing drops the lock; the file stays for the next run
  fd_ = -1;
}

}  // namespace rk
