// Files named by a story's own data (scenario files, pictures, music).
//
// Names are relative to the working directory and used as they stand, except
// that '\' separates folders and, when the exact path does not exist, each
// part is matched without regard to case (data from old discs is often
// upper case). A name that leaves the story folder is never opened.
//
// A tool or a test may also hold files in memory under a story name: those
// are found before the disk, by the exact name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rk {

// The path on disk for a name: '\' read as '/', and each part matched without
// regard to case when the exact path does not exist. Callers that take a name
// from story data check isNameInsideStory first.
std::string resolveStoryPath(const std::string& name);

// True when a story's name stays inside the story folder: once '\\' is read
// as '/', it is not empty, not absolute and has no ".." part. A name that
// fails this is treated as a file that cannot be opened, wherever it came
// from (a scenario, a save record, an imported record).
bool isNameInsideStory(const std::string& name);

// Holds bytes in memory under a story name (replacing what was held there).
void setMemoryFile(const std::string& storyName, std::vector<uint8_t> bytes);
void clearMemoryFiles();

// A file opened for reading, closed when the object goes.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a story's file, as long as its name stays inside the story folder
  // and it is a regular file of at most `limit` bytes (regular_file.hpp has
  // the limit for each kind); false otherwise, as for a missing file.
  bool open(const std::string& storyName, uint64_t limit);
  bool isOpen() const { return file_ != nullptr || memory_ != nullptr; }
  // Length of the file in bytes (-1 when it cannot be told).
  int64_t size();
  // Reads exactly count bytes at the current position; false on a short read.
  bool read(void* buffer, size_t count);
  void close();

 private:
  std::FILE* file_ = nullptr;
  int64_t fileSize_ = 0;
  const std::vector<uint8_t>* memory_ = nullptr;
  size_t memoryPosition_ = 0;
};

}  // namespace rk
