#include "platform/files.hpp"

#include <filesystem>
#include <strings.h>
#include <system_error>

namespace rk {
namespace fs = std::filesystem;

std::string resolveStoryPath(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;

  // Walk the parts, matching each without regard to case where needed.
  fs::path resolved = path.front() == '/' ? fs::path("/") : fs::path(".");
  for (const fs::path& part : fs::path(path).relative_path()) {
    fs::path exact = resolved / part;
    if (fs::exists(exact, ec)) {
      resolved = exact;
      continue;
    }
    bool found = false;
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
  return resolved.lexically_normal().string();
}

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& storyName) {
  close();
  std::string path = resolveStoryPath(storyName);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

int64_t InputFile::size() {
  if (!file_) return -1;
  long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return end;
}

bool InputFile::read(void* buffer, size_t count) {
  if (!file_) return false;
  return std::fread(buffer, 1, count, file_) == count;
}

void InputFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace rk
