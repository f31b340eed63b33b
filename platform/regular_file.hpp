// The one way our programs open a file on disk: without blocking, closed on
// exec, and only when it is a regular file of a sensible size. A named pipe,
// a device or a folder under a story's name must never hang the game or the
// tools, and a huge sparse file must never be read into memory whole.
#pragma once

#include <cstdint>
#include <string>

namespace rk {

// Largest file each kind of reader takes; far above any real game's files.
constexpr uint64_t kScenarioFileLimit = 16ull << 20;
constexpr uint64_t kPictureFileLimit = 64ull << 20;
constexpr uint64_t kWaveFileLimit = 1ull << 30;
constexpr uint64_t kSaveSlotFileLimit = 64ull << 10;
constexpr uint64_t kRegistryExportLimit = 64ull << 20;

// An open file descriptor, closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  // Closes now and reports the result (a delayed write error shows here).
  bool close();

 private:
  int fd_;
};

// Opens path for reading. Refuses (returns a closed descriptor, with a short
// English reason in `problem`) what is not a regular file or is larger than
// `limit` bytes. `size` gets the file's length.
FileDescriptor openForReading(const std::string& path, uint64_t limit, std::string& problem,
                              uint64_t* size = nullptr);

// Opens path for appending, creating it (mode 0644) when it does not exist.
// Refuses what is not a regular file, without waiting for a pipe's reader.
FileDescriptor openForAppending(const std::string& path, std::string& problem);

// Reads the whole of an open file of `size` bytes; false on a short read.
bool readWhole(const FileDescriptor& file, void* buffer, uint64_t size);

// Opens path as openForReading does and reads all of it into bytes; false
// with a short English reason in `problem` when it cannot.
bool readRegularFile(const std::string& path, uint64_t limit, std::string& bytes,
                     std::string& problem);

}  // namespace rk
