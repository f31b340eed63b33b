#include "platform/settings_store.hpp"

#include "platform/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rk {
namespace {

StoreResult failure(StoreStatus status, const std::string& what, int error) {
  StoreResult result;
  result.status = status;
  result.error = what + ": " + std::strerror(error);
  return result;
}

StoreResult failure(const std::string& what, int error) {
  return failure(StoreStatus::Failed, what, error);
}

// A value's file name: its name as it stands, never a path or one of our
// temporary files (they begin with a dot).
bool validValueName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Flushes a folder's entries (a rename in it) to the disk.
bool syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

class FolderKey final : public SettingsKey {
 public:
  FolderKey(std::string folder, StoreWriter writer)
      : folder_(std::move(folder)), writer_(std::move(writer)) {}

  StoreResult setValue(const std::string& name, std::span<const uint8_t> bytes) override {
    if (!validValueName(name)) return failure("bad value name " + name, EINVAL);
    const std::string target = folder_ + "/" + name;
    std::string temporary = folder_ + "/." + name + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) return failure("cannot write in " + folder_, errno);

    StoreResult result = writeAll(file.get(), bytes);
    if (result.ok() && ::fsync(file.get()) != 0) result = failure("cannot write " + target, errno);
    if (result.ok() && !file.close()) result = failure("cannot write " + target, errno);
    if (result.ok() && ::rename(temporary.c_str(), target.c_str()) != 0)
      result = failure("cannot replace " + target, errno);
    if (!result.ok()) {
      ::unlink(temporary.c_str());
      return result;
    }
    // The value is in place; a folder that will not sync is still reported.
    if (!syncFolder(folder_)) return failure("cannot flush " + folder_, errno);
    result.size = bytes.size();
    return result;
  }

  StoreResult queryValue(const std::string& name, std::span<uint8_t> buffer) override {
    if (!validValueName(name)) return failure(StoreStatus::NotFound, "bad value name " + name, EINVAL);
    const std::string path = folder_ + "/" + name;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
      const int error = errno;
      return failure(error == ENOENT ? StoreStatus::NotFound : StoreStatus::Failed,
                     "cannot read " + path, error);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failure("cannot read " + path, errno);
    if (!S_ISREG(info.st_mode))
      return failure("cannot read " + path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    if (uint64_t(info.st_size) > buffer.size()) {
      StoreResult result;
      result.status = StoreStatus::TooLarge;
      result.size = size_t(info.st_size);
      result.error = path + " is larger than " + std::to_string(buffer.size()) + " bytes";
      return result;
    }
    // Read to the end: the file may have changed size since fstat.
    size_t done = 0;
    for (;;) {
      if (done == buffer.size()) {
        uint8_t extra = 0;
        const ssize_t more = ::read(file.get(), &extra, 1);
        if (more > 0) {
          StoreResult result;
          result.status = StoreStatus::TooLarge;
          result.size = done + 1;
          result.error = path + " is larger than " + std::to_string(buffer.size()) + " bytes";
          return result;
        }
        if (more < 0 && errno != EINTR) return failure("cannot read " + path, errno);
        if (more == 0) break;
        continue;
      }
      const ssize_t got = ::read(file.get(), buffer.data() + done, buffer.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return failure("cannot read " + path, errno);
      }
      if (got == 0) break;
      done += size_t(got);
    }
    StoreResult result;
    result.size = done;
    return result;
  }

  StoreResult flush() override {
    struct stat info {};
    if (::stat(folder_.c_str(), &info) != 0) return failure("cannot flush " + folder_, errno);
    return StoreResult{};
  }

 private:
  StoreResult writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = writer_ ? writer_(fd, bytes.data() + done, bytes.size() - done)
                                    : ::write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return failure("cannot write " + folder_, errno);
      }
      if (wrote == 0) return failure("cannot write " + folder_, ENOSPC);
      done += size_t(wrote);
    }
    return StoreResult{};
  }

  std::string folder_;
  StoreWriter writer_;
};

class FolderStore final : public SettingsStore {
 public:
  FolderStore(std::string root, StoreWriter writer) : root_(std::move(root)), writer_(std::move(writer)) {}

  std::unique_ptr<SettingsKey> createKey(const std::string& path, StoreResult* result) override {
    if (root_.empty()) return refuse(result, failure("no folder for the settings store", ENOENT));
    const std::string relative = keyFolder(path);
    if (relative.empty()) return refuse(result, failure("bad key " + path, EINVAL));
    // Made folder by folder, private to the user as the data folder should be.
    std::string folder;
    for (size_t slash = root_.find('/', 1); slash != std::string::npos; slash = root_.find('/', slash + 1))
      if (!makeFolder(root_.substr(0, slash), result)) return nullptr;
    folder = root_;
    if (!makeFolder(folder, result)) return nullptr;
    for (size_t start = 0; start <= relative.size();) {
      const size_t end = std::min(relative.find('/', start), relative.size());
      folder += "/" + relative.substr(start, end - start);
      if (!makeFolder(folder, result)) return nullptr;
      start = end + 1;
    }
    if (result) *result = StoreResult{};
    return std::make_unique<FolderKey>(folder, writer_);
  }

  std::unique_ptr<SettingsKey> openKey(const std::string& path, StoreResult* result) override {
    if (root_.empty())
      return refuse(result, failure(StoreStatus::NotFound, "no folder for the settings store", ENOENT));
    const std::string relative = keyFolder(path);
    if (relative.empty())
      return refuse(result, failure(StoreStatus::NotFound, "bad key " + path, EINVAL));
    const std::string folder = root_ + "/" + relative;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
      const int error = errno;
      return refuse(result, failure(error == ENOENT ? StoreStatus::NotFound : StoreStatus::Failed,
                                    "cannot open " + folder, error));
    }
    if (!S_ISDIR(info.st_mode)) return refuse(result, failure("cannot open " + folder, ENOTDIR));
    if (result) *result = StoreResult{};
    return std::make_unique<FolderKey>(folder, writer_);
  }

 private:
  static std::unique_ptr<SettingsKey> refuse(StoreResult* result, StoreResult why) {
    if (result) *result = std::move(why);
    return nullptr;
  }

  static bool makeFolder(const std::string& folder, StoreResult* result) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
      struct stat info {};
      if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
      if (result) *result = failure("cannot make the folder " + folder, ENOTDIR);
      return false;
    }
    if (result) *result = failure("cannot make the folder " + folder, errno);
    return false;
  }

  std::string root_;
  StoreWriter writer_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeFolderSettingsStore(const std::string& root, StoreWriter writer) {
  return std::make_unique<FolderStore>(root, std::move(writer));
}

std::string defaultSettingsRoot() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return dataHome;
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] == '/' ? home : "";
  if (base.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) base = user->pw_dir;
  }
  if (base.empty()) return {};
  return base + "/.local/share";
}

std::string keyFolder(const std::string& keyPath) {
  std::string folder;
  size_t start = 0;
  bool first = true;
  while (start <= keyPath.size()) {
    const size_t end = std::min(keyPath.find_first_of("\\/", start), keyPath.size());
    const std::string part = keyPath.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos)
      return {};
    const bool software = part.size() == 8 && strncasecmp(part.c_str(), "software", 8) == 0;
    if (first && software) {
      first = false;
      continue;
    }
    first = false;
    if (!folder.empty()) folder += '/';
    folder += part;
  }
  return folder;
}

}  // namespace rk
