/*
 * Writes an output so that readers see either the old file or the complete new one. The bytes go
 * to a hidden temporary file in the target's own folder, which is renamed over the target only
 * after writing, permissions and close all succeed. On any failure the temporary file is unlinked
 * and a runtime_error naming the path and cause is thrown. removeOutput deletes an earlier output
 * only when it is a regular file, ignoring errors.
 */
#include "tools/snrtool/output_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

std::runtime_error failure(const fs::path& path, const std::string& what, int error) {
  return std::runtime_error(path.string() + ": " + what + " (" + std::strerror(error) + ")");
}

}  // namespace

void replaceFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  // Resolving links puts the temporary file beside the real target, so rename stays in one folder
  // and replaces the target rather than the link. A status error is ignored, because a target that
  // does not exist yet is allowed.
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) throw failure(path, "cannot find its folder", error.value());
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw std::runtime_error(path.string() + ": not a plain file; the output must be one");

  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkostemp replaces the XXXXXX in place, which is why the name is kept in a writable string.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.isOpen()) throw failure(path, "cannot write in its folder", errno);
  int cause = 0;
  // Short writes and EINTR retry. The first other error stops the loop and is kept in cause.
  for (size_t written = 0; written < bytes.size() && cause == 0;) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n > 0)
      written += size_t(n);
    else if (n < 0 && errno != EINTR)
      cause = errno;
  }
  // mkostemp makes the file for its owner alone; an output gets the usual
  // permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 this gives 0644. Close is checked because a write error can first show
  // there.
  if (cause == 0 && ::fchmod(file.get(), 0666 & ~mask) != 0) cause = errno;
  if (cause == 0 && !file.close()) cause = errno;
  if (cause == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) cause = errno;
  // The target is untouched here, since rename is the last step.
  if (cause != 0) {
    ::unlink(temporary.c_str());
    throw failure(path, "cannot write", cause);
  }
}

void removeOutput(const fs::path& path) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) fs::remove(path, error);
}

}  // namespace rk::snr
