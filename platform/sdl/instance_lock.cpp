#include "platform/sdl/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace rk {

InstanceLock::~InstanceLock() { release(); }

std::string InstanceLock::lockPath(const std::string& windowClass) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = (runtime && *runtime) ? runtime : "/tmp";
  path += "/rinkaden-";
  for (unsigned char c : windowClass) path += std::isalnum(c) ? char(c) : '_';
  // /tmp is shared by every user; the lock is per user, as a desktop session is.
  path += "-" + std::to_string(getuid()) + ".lock";
  return path;
}

bool InstanceLock::heldElsewhere(const std::string& windowClass) {
  release();
  const int fd = open(lockPath(windowClass).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held;
  }
  fd_ = fd;
  return false;
}

void InstanceLock::release() {
  if (fd_ < 0) return;
  close(fd_);  // closing drops the lock; the file stays for the next run
  fd_ = -1;
}

}  // namespace rk
