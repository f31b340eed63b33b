// The single-instance lock: one copy per user and display. A file lock
// named after the window class and the display, held for the life of the
// process (the system drops it when the process ends, however it ends), in
// a folder only this user can write. Beside it a socket on which the
// running copy hears a later one ask it to raise its window.
#pragma once

#include <string>

namespace rk {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another process holds the lock for this class and display;
  // it has then been asked to raise its window, without waiting on it (a
  // copy that is stopped or too busy is not asked). Otherwise this object
  // takes the lock. When it cannot (no folder of this user's own, a failing
  // file system), the copy runs unlocked and says so on stderr.
  bool heldElsewhere(const std::string& windowClass);
  // The same in the given folder, for the given display.
  bool heldElsewhereIn(const std::string& folder, const std::string& windowClass, const std::string& display);
  void release();
  // True when a later copy asked since the last call (never blocks).
  bool raiseRequested();

  // /tmp/rinkaden-<uid>, made if need be, when this user owns it and no one
  // else may enter it: the same folder for every copy, whatever its
  // environment. Else $XDG_RUNTIME_DIR on the same terms; empty, with the
  // reason in problem, when neither will do.
  static std::string lockFolder(std::string& problem);
  // rinkaden-<class>-<display>, unsafe bytes as '_', the display without its
  // screen number and without a leading "unix" (":0" and "unix:0" are one display).
  static std::string lockName(const std::string& windowClass, const std::string& display);

 private:
  int fd_ = -1;
  int listener_ = -1;
  std::string socketPath_;
};

}  // namespace rk
