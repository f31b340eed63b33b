/*
 * Opens files through a move-only owner of a descriptor, checking with fstat that each is a
 * regular file and refusing ones whose recorded size exceeds the caller's limit. Both openers pass
 * O_NONBLOCK so that opening a pipe or device returns at once, then clear it once the file is
 * known to be regular. readRegularFile chains openForReading and readWhole, sizing its buffer from
 * the length fstat reported.
 */
#include "platform/regular_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rk {

FileDescriptor::~FileDescriptor() { close(); }

// Self-assignment is skipped, because closing first would close the very descriptor about to be
// taken.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// release runs first, so fd_ is -1 even when ::close fails, and an object already closed reports
// success.
bool FileDescriptor::close() {
  const int fd = release();
  return fd < 0 || ::close(fd) == 0;
}

namespace {

// Checks that an open file is a regular one; the reason when it is not.
bool isRegular(int fd, struct stat& info, std::string& problem) {
  if (fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  if (S_ISDIR(info.st_mode))
    problem = "is a folder, not a file";
  else if (S_ISFIFO(info.st_mode))
    problem = "is a named pipe, not a file";
  else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    problem = "is a device, not a file";
  else
    problem = "is not a regular file";
  return false;
}

// Regular files ignore O_NONBLOCK, but later reads should not see it.
void clearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

FileDescriptor openForReading(const std::string& path, uint64_t limit, std::string& problem,
                              uint64_t* size) {
  problem.clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.isOpen()) {
    problem = std::strerror(errno);
    return file;
  }
  struct stat info {};
  // Returning a fresh empty FileDescriptor lets the opened one close in its destructor.
  if (!isRegular(file.get(), info, problem)) return FileDescriptor();
  const uint64_t length = uint64_t(info.st_size);
  // Example: with kSaveSlotFileLimit (65536), a 70000-byte file is refused before any byte is
  // read.
  if (length > limit) {
    problem = "is too large (" + std::to_string(length) + " bytes; at most " +
              std::to_string(limit) + " are read)";
    return FileDescriptor();
  }
  clearNonBlocking(file.get());
  if (size) *size = length;
  return file;
}

FileDescriptor openForAppending(const std::string& path, std::string& problem) {
  problem.clear();
  // O_NONBLOCK: a named pipe without a reader fails at once (ENXIO).
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK |
                                               O_CLOEXEC | O_NOCTTY,
                             0644));
  if (!file.isOpen()) {
    problem = errno == ENXIO ? "is a named pipe, not a file" : std::strerror(errno);
    return file;
  }
  struct stat info {};
  if (!isRegular(file.get(), info, problem)) return FileDescriptor();
  clearNonBlocking(file.get());
  return file;
}

bool readWhole(const FileDescriptor& file, void* buffer, uint64_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  uint64_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(file.get(), out + done, size_t(size - done));
    // A read interrupted by a signal is retried; only a real error or end of file (0) fails.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += uint64_t(got);
  }
  return true;
}

bool readRegularFile(const std::string& path, uint64_t limit, std::string& bytes,
                     std::string& problem) {
  uint64_t size = 0;
  const FileDescriptor file = openForReading(path, limit, problem, &size);
  if (!file.isOpen()) return false;
  // The buffer is sized to the fstat length, so a file that has since grown is read only up to
  // that length.
  bytes.assign(size_t(size), '\0');
  errno = 0;  // a file that shrank reads short without an error
  if (!readWhole(file, bytes.data(), size)) {
    // A nonzero errno is read's own error; zero leaves the generic message.
    problem = errno != 0 ? std::strerror(errno) : "could not be read whole";
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace rk
