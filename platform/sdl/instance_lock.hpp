// The single-instance lock: a file lock named after the window class, held
// for the life of the process (the system drops it when the process ends,
// however it ends).
#pragma once

#include <string>

namespace rk {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another process holds the lock for this class; otherwise this
  // object takes it (if the lock file cannot be made, the copy runs unlocked).
  bool heldElsewhere(const std::string& windowClass);
  void release();

  // $XDG_RUNTIME_DIR (or /tmp) / rinkaden-<class with unsafe bytes as '_'>-<uid>.lock
  static std::string lockPath(const std::string& windowClass);

 private:
  int fd_ = -1;
};

}  // namespace rk
