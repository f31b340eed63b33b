// The per-user settings store: binary values under a key, such as the save
// slots "data1" to "data7" under "software\vask\Rinkaden".
//
// On this machine a key is a folder under $XDG_DATA_HOME (by default
// ~/.local/share), with a leading "software" left out: "software\vask\Rinkaden"
// is vask/Rinkaden/. Each value is one file holding exactly its bytes. Values
// are written atomically (a temporary file in the same folder, written whole,
// flushed, renamed over the old one, the folder flushed), so a crash, a kill or
// a full disk in the middle of a write leaves the earlier value whole. A
// temporary file that such a cut left behind (".data4.Xy12Ab") is removed the
// next time the key is opened.
//
// The folders below the root are opened one by one without following links,
// and each must be the user's own and closed to others' writes: a store in a
// shared folder cannot be steered elsewhere by another user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>

namespace rk {

enum class StoreStatus {
  Ok,
  NotFound,  // no such key or value
  TooLarge,  // the value is larger than the buffer
  Failed,    // anything else: unreadable, not a file, a folder that cannot be made, ...
};

struct StoreResult {
  StoreStatus status = StoreStatus::Ok;
  size_t size = 0;     // bytes read or written
  std::string error;   // why it failed, for a message (plain ASCII)
  int64_t modified = 0;  // a value read: when it was last written (seconds since 1970); 0 when unknown
  bool ok() const { return status == StoreStatus::Ok; }
};

// An open key; closing is letting it go.
class SettingsKey {
 public:
  virtual ~SettingsKey() = default;
  // Replaces the value (or makes it) with exactly these bytes.
  virtual StoreResult setValue(const std::string& name, std::span<const uint8_t> bytes) = 0;
  // Copies the value into the buffer when it fits; size is its length.
  virtual StoreResult queryValue(const std::string& name, std::span<uint8_t> buffer) = 0;
  // The same, for a look at what a value holds rather than a use of it (the
  // menu's slot descriptions): a backend that records its reads leaves it out.
  virtual StoreResult peekValue(const std::string& name, std::span<uint8_t> buffer) {
    return queryValue(name, buffer);
  }
  // Values are on disk when setValue returns; this only reports the key's state.
  virtual StoreResult flush() = 0;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Creates the key (and the keys above it) or opens it when it exists.
  virtual std::unique_ptr<SettingsKey> createKey(const std::string& path, StoreResult* result) = 0;
  // Opens a key that exists; null when it does not.
  virtual std::unique_ptr<SettingsKey> openKey(const std::string& path, StoreResult* result) = 0;
};

// How a value's bytes reach the file: write(2) unless a test gives another.
using StoreWriter = std::function<ssize_t(int fd, const void* bytes, size_t count)>;

// The folder store. root is the folder that holds the keys' folders.
std::unique_ptr<SettingsStore> makeFolderSettingsStore(const std::string& root,
                                                       StoreWriter writer = {});

// $XDG_DATA_HOME when it is set to an absolute path, otherwise ~/.local/share.
std::string defaultSettingsRoot();

// The folder of a key below root: "software\vask\Rinkaden" -> "vask/Rinkaden";
// empty when the path has an empty, "." or ".." part.
std::string keyFolder(const std::string& keyPath);

}  // namespace rk
