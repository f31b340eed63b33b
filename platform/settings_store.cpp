/*
 * Keeps settings and saved values as files in folders below a root. FolderStore turns a key path
 * into a relative folder path, walks it from the root one folder at a time with checks at each
 * step, and returns a FolderKey holding the last folder open. FolderKey reads values with a size
 * limit and never through a link. It writes each value to a temporary file that is synced and
 * renamed over the old one, so readers see either the old bytes or the new. Every call reports a
 * StoreResult whose status tells a missing key or value (NotFound) apart from other failures,
 * together with a message.
 */
#include "platform/settings_store.hpp"

#include "platform/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rk {
namespace {

// The message is the step that failed, then the system's text for the errno value.
StoreResult failure(StoreStatus status, const std::string& what, int error) {
  StoreResult result;
  result.status = status;
  result.error = what + ": " + std::strerror(error);
  return result;
}

StoreResult failure(const std::string& what, int error) {
  return failure(StoreStatus::Failed, what, error);
}

// A Failed result for a reason of the store's own, so no errno text is added.
StoreResult refusal(const std::string& why) {
  StoreResult result;
  result.status = StoreStatus::Failed;
  result.error = why;
  return result;
}

// A value's file name: its name as it stands, never a path or one of our
// temporary files (they begin with a dot).
bool validValueName(const std::string& name) {
  // 255 bytes is the usual limit on a file name. A leading dot is refused so no caller can name or
  // overwrite a temporary file.
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  // The length 3 is needed for the set to hold the NUL byte; a string built from the literal alone
  // would stop before it.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Letters and digits only, 62 of them; sizeof counts the terminating NUL too, hence the minus one
// below.
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;

// The temporary file of a value while it is written: ".data4.Xy12Ab".
std::string temporaryName(const std::string& name) {
  uint8_t random[kSuffixLength] = {};
  // When getentropy fails, the bytes come from the process id and the time. The suffix only has to
  // differ from names already present, since setValue opens with O_EXCL and tries a new name on a
  // clash.
  if (::getentropy(random, sizeof random) != 0) {
    const auto seed = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^ uint64_t(::time(nullptr));
    for (size_t i = 0; i < kSuffixLength; ++i) random[i] = uint8_t(seed >> (8 * i));
  }
  std::string temporary = "." + name + ".";
  // Each byte picks a character by its remainder; for example byte 70 gives index 8, which is 'I'.
  for (uint8_t byte : random) temporary += kSuffixChars[byte % (sizeof kSuffixChars - 1)];
  return temporary;
}

// Whether a folder entry is a temporary file that a save left when it was cut
// short: only our own pattern for the slots, ".dataN.XXXXXX".
bool isStaleTemporary(const char* entry) {
  const std::string name = entry;
  const size_t dot = name.rfind('.');
  // Traced for ".data4.Xy12Ab": the last dot is at 6, digits fill 5 up to the dot, and the suffix
  // "Xy12Ab" has 6 allowed characters, so it is stale. ".data.Xy12Ab" has its dot at 5 and is
  // kept. Temporary files of other values, such as ".window.conf.Xy12Ab", never match.
  if (name.rfind(".data", 0) != 0 || dot == std::string::npos || dot <= 5) return false;
  if (name.find_first_not_of("0123456789", 5) != dot) return false;
  const std::string suffix = name.substr(dot + 1);
  return suffix.size() == kSuffixLength &&
         suffix.find_first_not_of(kSuffixChars) == std::string::npos;
}

void removeStaleTemporaries(int folder) {
  // fdopendir takes over the descriptor it is given and closedir closes it, while the caller's
  // folder descriptor must stay open for the key, so a duplicate is listed.
  const int listed = ::dup(folder);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (!entries) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!isStaleTemporary(entry->d_name)) continue;
    struct stat info {};
    // Only a regular file is removed, never a link or folder that matches the pattern, because the
    // check does not follow links.
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(entries);
}

// What a value's file is when it is not a regular file.
const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

// A key is its folder, held open: every value is reached through it, so the
// folder that was checked is the one written, whatever is renamed meanwhile.
class FolderKey final : public SettingsKey {
 public:
  FolderKey(FileDescriptor folder, std::string path, StoreWriter writer)
      : folder_(std::move(folder)), path_(std::move(path)), writer_(std::move(writer)) {}

  // On any failure before the rename the temporary file is removed, and the old value stays whole.
  StoreResult setValue(const std::string& name, std::span<const uint8_t> bytes) override {
    if (!validValueName(name)) return failure("bad value name " + name, EINVAL);
    const std::string target = path_ + "/" + name;
    std::string temporary;
    FileDescriptor file;
    // O_EXCL makes an existing name fail with EEXIST, the only error that is retried with a fresh
    // suffix, up to 100 times. O_NOFOLLOW and mode 0600 keep the new file private and off any
    // link.
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
      temporary = temporaryName(name);
      file = FileDescriptor(::openat(folder_.get(), temporary.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!file.isOpen() && errno != EEXIST) break;
    }
    if (!file.isOpen()) return failure("cannot write in " + path_, errno);

    StoreResult result = writeAll(file.get(), bytes);
    // The data is synced before the rename, so the name never points at a file whose bytes are not
    // yet on disk.
    if (result.ok() && ::fsync(file.get()) != 0) result = failure("cannot write " + target, errno);
    if (result.ok() && !file.close()) result = failure("cannot write " + target, errno);
    if (result.ok() && ::renameat(folder_.get(), temporary.c_str(), folder_.get(), name.c_str()) != 0)
      result = failure("cannot replace " + target, errno);
    if (!result.ok()) {
      ::unlinkat(folder_.get(), temporary.c_str(), 0);
      return result;
    }
    // The value is in place; a folder that will not sync is still reported.
    if (::fsync(folder_.get()) != 0) return failure("cannot flush " + path_, errno);
    result.size = bytes.size();
    return result;
  }

  // Fills buffer and reports the bytes read in size and the file's mtime in modified. A bad name
  // counts as NotFound; a link or a non-file is refused. A file larger than buffer gives TooLarge
  // with its size, so a caller can retry with more room.
  StoreResult queryValue(const std::string& name, std::span<uint8_t> buffer) override {
    if (!validValueName(name)) return failure(StoreStatus::NotFound, "bad value name " + name, EINVAL);
    const std::string path = path_ + "/" + name;
    // Never through a link, and never waiting on a pipe.
    FileDescriptor file(::openat(folder_.get(), name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
      const int error = errno;
      // With O_NOFOLLOW, opening a symbolic link fails with ELOOP.
      if (error == ELOOP) return refusal("cannot read " + path + ": is a symbolic link, which the store does not follow");
      return failure(error == ENOENT ? StoreStatus::NotFound : StoreStatus::Failed,
                     "cannot read " + path, error);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failure("cannot read " + path, errno);
    if (!S_ISREG(info.st_mode)) return refusal("cannot read " + path + ": " + notAFile(info.st_mode));
    // For example, a 5000-byte file read into a 4096-byte buffer gives TooLarge with size 5000,
    // and nothing is read.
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
      // A full buffer is probed for one more byte. End of file means the file fit exactly. Any
      // byte means the file grew past the buffer, reported with done + 1 as the least it now
      // holds.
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
    result.modified = int64_t(info.st_mtime);
    return result;
  }

  // Each setValue has already synced its file and the folder; this succeeds while fstat on the
  // held folder still works.
  StoreResult flush() override {
    struct stat info {};
    if (::fstat(folder_.get(), &info) != 0) return failure("cannot flush " + path_, errno);
    return StoreResult{};
  }

 private:
  // Loops because write may take fewer bytes than asked. A call that writes nothing is treated as
  // a full disk, so the loop cannot spin.
  StoreResult writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = writer_ ? writer_(fd, bytes.data() + done, bytes.size() - done)
                                    : ::write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return failure("cannot write " + path_, errno);
      }
      if (wrote == 0) return failure("cannot write " + path_, ENOSPC);
      done += size_t(wrote);
    }
    return StoreResult{};
  }

  FileDescriptor folder_;
  std::string path_;  // for messages only
  // Passed on from the store; when it is empty, plain write is used.
  StoreWriter writer_;
};

class FolderStore final : public SettingsStore {
 public:
  FolderStore(std::string root, StoreWriter writer) : root_(std::move(root)), writer_(std::move(writer)) {}

  // createKey makes missing folders on the way; openKey only opens them.
  std::unique_ptr<SettingsKey> createKey(const std::string& path, StoreResult* result) override {
    return openFolder(path, true, result);
  }

  std::unique_ptr<SettingsKey> openKey(const std::string& path, StoreResult* result) override {
    return openFolder(path, false, result);
  }

 private:
  // result may be null when the caller does not want the reason.
  static std::unique_ptr<SettingsKey> refuse(StoreResult* result, StoreResult why) {
    if (result) *result = std::move(why);
    return nullptr;
  }

  // The key's folder, reached from the root one folder at a time: the root is
  // where the user asked the store to be, but no folder below it is reached
  // through a link, belongs to someone else or can be written by others, so
  // no one else can steer the saves into a folder of their choosing.
  std::unique_ptr<SettingsKey> openFolder(const std::string& path, bool create, StoreResult* result) {
    // A missing folder is NotFound for openKey, so a reader can tell "nothing saved yet" from a
    // failure. For createKey it can only be a failure.
    const StoreStatus missing = create ? StoreStatus::Failed : StoreStatus::NotFound;
    if (root_.empty()) return refuse(result, failure(missing, "no folder for the settings store", ENOENT));
    const std::string relative = keyFolder(path);
    if (relative.empty()) return refuse(result, failure(missing, "bad key " + path, EINVAL));
    if (create) {
      // The root and the folders above it, private to the user as the data folder should be.
      for (size_t slash = root_.find('/', 1); slash != std::string::npos; slash = root_.find('/', slash + 1))
        if (!makeFolder(AT_FDCWD, root_.substr(0, slash), root_.substr(0, slash), result)) return nullptr;
      if (!makeFolder(AT_FDCWD, root_, root_, result)) return nullptr;
    }
    // The root itself is opened with plain open, which follows links: it is taken as given.
    FileDescriptor folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
      const int error = errno;
      return refuse(result, failure(error == ENOENT ? missing : StoreStatus::Failed, "cannot open " + root_, error));
    }
    std::string shown = root_;
    // One pass per part: "Rinkaden/Save" gives "Rinkaden" then "Save". start skips each slash, and
    // end is clamped to the size for the last part, after which start passes the size.
    for (size_t start = 0; start <= relative.size();) {
      const size_t end = std::min(relative.find('/', start), relative.size());
      const std::string part = relative.substr(start, end - start);
      start = end + 1;
      shown += "/" + part;
      if (create && !makeFolder(folder.get(), part, shown, result)) return nullptr;
      // O_NOFOLLOW makes a link part fail here; whyNotOpened then says what was found.
      FileDescriptor next(::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.isOpen()) return refuse(result, whyNotOpened(folder.get(), part, shown, missing));
      StoreResult why;
      if (!isUsersOwn(next.get(), shown, why)) return refuse(result, why);
      folder = std::move(next);
    }
    // Temporary files left by an interrupted save are cleared each time a key is opened.
    removeStaleTemporaries(folder.get());
    if (result) *result = StoreResult{};
    return std::make_unique<FolderKey>(std::move(folder), shown, writer_);
  }

  static StoreResult whyNotOpened(int parent, const std::string& part, const std::string& shown,
                                  StoreStatus missing) {
    // errno is saved first, because fstatat below may overwrite it.
    const int error = errno;
    struct stat info {};
    if (::fstatat(parent, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(info.st_mode))
        return refusal("cannot open " + shown + ": is a symbolic link, which the store does not follow");
      if (!S_ISDIR(info.st_mode)) return failure("cannot open " + shown, ENOTDIR);
    }
    return failure(error == ENOENT ? missing : StoreStatus::Failed, "cannot open " + shown, error);
  }

  // The folder must belong to the effective user and have no group or other write bit. For mode
  // 040775 the masked mode shows as "0775", and the folder is refused because its group can write
  // in it.
  static bool isUsersOwn(int folder, const std::string& shown, StoreResult& why) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
      why = failure("cannot open " + shown, errno);
      return false;
    }
    if (info.st_uid != ::geteuid()) {
      why = refusal("cannot use " + shown + ": it belongs to another user (uid " +
                    std::to_string(info.st_uid) + ")");
      return false;
    }
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
      why = refusal("cannot use " + shown + ": other users can write in it (mode " + mode +
                    "; chmod go-w makes it private)");
      return false;
    }
    return true;
  }

  static bool makeFolder(int parent, const std::string& name, const std::string& shown, StoreResult* result) {
    // New folders are made private with 0700. An existing one is accepted once fstatat, following
    // links, shows it is a folder.
    if (::mkdirat(parent, name.c_str(), 0700) == 0 || errno == EEXIST) {
      struct stat info {};
      // A link to a folder is refused later, where the walk opens it.
      if (::fstatat(parent, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode)) return true;
      // Something other than a folder under that name is reported as ENOTDIR.
      if (result) *result = failure("cannot make the folder " + shown, ENOTDIR);
      return false;
    }
    if (result) *result = failure("cannot make the folder " + shown, errno);
    return false;
  }

  std::string root_;
  StoreWriter writer_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeFolderSettingsStore(const std::string& root, StoreWriter writer) {
  return std::make_unique<FolderStore>(root, std::move(writer));
}

// Uses XDG_DATA_HOME when it is absolute. Otherwise it takes an absolute HOME, or the home folder
// from the user database, and adds "/.local/share". When neither yields a folder the result is
// empty, and openFolder then refuses every key.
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

// Turns a key path with '/' or '\' separators into a relative folder path. A first part equal to
// "software", in any case, is dropped, so "Software\Rinkaden\Save" gives "Rinkaden/Save". An
// empty, ".", ".." or NUL-holding part anywhere, as in "a//b" or "a/", makes the result empty, and
// so does "Software" alone.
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
