// A fresh temporary folder for one test, and a scoped change of the working directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rk::test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "rinkaden-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    // If mkdtemp fails, path_ stays empty and the destructor removes nothing.
    path_ = made ? std::filesystem::path(made) : std::filesystem::path();
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so that only one object owns the folder and deletes it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path file = path_ / name;
    // Any missing subfolders of the name are made first; "hcg/Event1.bmp", for example, needs hcg.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void write(const std::string& name, const std::string& bytes) const {
    write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }

 private:
  std::filesystem::path path_;
};

class ScopedCurrentDir {
 public:
  // The old directory is captured in the initializer, before the body changes it, so the
  // destructor can go back to it.
  explicit ScopedCurrentDir(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDir() {
    std::error_code ec;
    // The error_code overload means a failure to restore the directory does not throw from the
    // destructor.
    std::filesystem::current_path(previous_, ec);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace rk::test
