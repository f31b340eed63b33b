/*
 * Story names are checked with isNameInsideStory and turned into disk paths by resolveStoryPath.
 * InputFile::open looks first in a process-wide map of memory files, then on disk. A memory file
 * is read through a pointer into that map. A disk file is read through a buffered stdio stream
 * opened on the descriptor.
 */
#include "platform/files.hpp"

#include "platform/regular_file.hpp"

#include <cstring>
#include <filesystem>
#include <map>
#include <strings.h>
#include <system_error>

namespace rk {
namespace fs = std::filesystem;

namespace {

// A function-local static, shared by every InputFile; an open InputFile points into its vectors,
// so an entry must stay while a file reads it.
std::map<std::string, std::vector<uint8_t>>& memoryFiles() {
  static std::map<std::string, std::vector<uint8_t>> files;
  return files;
}

}  // namespace

void setMemoryFile(const std::string& storyName, std::vector<uint8_t> bytes) {
  memoryFiles()[storyName] = std::move(bytes);
}

void clearMemoryFiles() { memoryFiles().clear(); }

bool isNameInsideStory(const std::string& name) {
  if (name.empty()) return false;
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  // Checked after the backslash pass, so "\save" is refused as "/save".
  if (path.front() == '/') return false;
  size_t start = 0;
  // Using <= gives a trailing '/' an empty last part; "a/../b" splits into "a", "..", "b" and
  // fails, while "..." passes the length check.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string resolveStoryPath(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::error_code ec;
  // An empty name, or one that exists exactly, needs no walk.
  if (path.empty() || fs::exists(path, ec)) return path;

  // Walk the parts, matching each without regard to case where needed.
  fs::path resolved = path.front() == '/' ? fs::path("/") : fs::path(".");
  // relative_path drops the root, so "/" is not joined twice.
  for (const fs::path& part : fs::path(path).relative_path()) {
    fs::path exact = resolved / part;
    if (fs::exists(exact, ec)) {
      resolved = exact;
      continue;
    }
    bool found = false;
    // With ec, a missing folder yields no entries instead of throwing; the first match that
    // ignores case wins.
    for (const auto& entry : fs::directory_iterator(resolved, ec)) {
      std::string candidate = entry.path().filename().string();
      if (strcasecmp(candidate.c_str(), part.string().c_str()) == 0) {
        resolved = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return path;  // let the caller's open fail on the name as given
  }
  // Removes the leading "." part, so "./DATA/A.BMP" becomes "DATA/A.BMP".
  return resolved.lexically_normal().string();
}

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& storyName, uint64_t limit) {
  close();
  if (!isNameInsideStory(storyName)) return false;
  auto& held = memoryFiles();
  // Memory files match only the exact name, with no backslash or case handling.
  if (!held.empty()) {
    auto found = held.find(storyName);
    if (found != held.end()) {
      // An oversized memory file is refused, as a disk file over the limit would be.
      if (found->second.size() > limit) return false;
      memory_ = &found->second;
      return true;
    }
  }
  std::string problem;
  uint64_t size = 0;
  FileDescriptor file = openForReading(resolveStoryPath(storyName), limit, problem, &size);
  if (!file.isOpen()) return false;
  // Buffered, for the loaders that read a byte at a time.
  file_ = fdopen(file.get(), "rb");
  if (!file_) return false;
  // Released only once fdopen succeeds, when the stream holds the descriptor and fclose will close
  // it.
  file.release();
  fileSize_ = int64_t(size);
  return true;
}

int64_t InputFile::size() {
  if (memory_) return int64_t(memory_->size());
  return file_ ? fileSize_ : -1;
}

bool InputFile::read(void* buffer, size_t count) {
  if (memory_) {
    // memoryPosition_ never passes the size, so this cannot wrap; with 10 bytes at position 8,
    // reading 4 copies 2, returns false, ends at 10.
    const size_t left = memory_->size() - memoryPosition_;
    const size_t taken = count < left ? count : left;
    if (taken > 0) std::memcpy(buffer, memory_->data() + memoryPosition_, taken);
    memoryPosition_ += taken;
    return taken == count;
  }
  if (!file_) return false;
  return std::fread(buffer, 1, count, file_) == count;
}

// Resets both the disk and memory modes, so open can call it first.
void InputFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  fileSize_ = 0;
  memory_ = nullptr;
  memoryPosition_ = 0;
}

}  // namespace rk
