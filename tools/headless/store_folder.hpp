// The folder that holds a headless run's settings store: the one given with
// --store, or a fresh temporary folder that goes when the run ends, also
// when the run is stopped with SIGTERM or SIGINT.
#pragma once

#include <filesystem>
#include <string>

namespace rk::headless {

class StoreFolder {
 public:
  // given: the --store folder (made when missing), or empty for a temporary
  // one. Sets XDG_DATA_HOME to it. Throws UsageError when it cannot be used.
  explicit StoreFolder(const std::string& given);
  ~StoreFolder();
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

}  // namespace rk::headless
