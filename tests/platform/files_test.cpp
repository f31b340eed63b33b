#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

TEST(StoryFiles, BackslashSeparatesFoldersAndCaseIsIgnoredWhenNeeded) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "HCG");
  std::ofstream(dir.path() / "HCG" / "EVENT12.BMP") << "x";
  std::ofstream(dir.path() / "seen0.snr") << "y";
  test::ScopedCurrentDir cwd(dir.path());

  InputFile file;
  EXPECT_TRUE(file.open("hcg\\Event12.bmp"));
  EXPECT_EQ(file.size(), 1);
  EXPECT_TRUE(file.open("seen0.snr"));
  EXPECT_FALSE(file.open("hcg\\Event13.bmp"));
  EXPECT_FALSE(file.open("hcg"));  // a folder is not a file
  EXPECT_FALSE(file.open(""));
}

TEST(StoryFiles, ShortReadFails) {
  test::TempDir dir;
  std::ofstream(dir.path() / "a.snr") << "abc";
  test::ScopedCurrentDir cwd(dir.path());
  InputFile file;
  ASSERT_TRUE(file.open("a.snr"));
  char buffer[8];
  EXPECT_FALSE(file.read(buffer, 4));
}

// Bytes held in memory come before the disk, by the exact name, and read as
// a file does; once cleared, the disk answers again.
TEST(StoryFiles, MemoryFilesComeFirstAndReadLikeFiles) {
  test::TempDir dir;
  std::ofstream(dir.path() / "a.snr") << "disk";
  test::ScopedCurrentDir cwd(dir.path());
  setMemoryFile("a.snr", {'m', 'e', 'm'});
  setMemoryFile("empty.snr", {});

  InputFile file;
  ASSERT_TRUE(file.open("a.snr"));
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), 3);
  char bytes[4] = {};
  EXPECT_TRUE(file.read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "me");
  EXPECT_FALSE(file.read(bytes, 2));  // one byte left
  EXPECT_TRUE(file.open("empty.snr"));
  EXPECT_EQ(file.size(), 0);
  EXPECT_FALSE(file.open("A.SNR") && file.size() == 3);  // the exact name only

  clearMemoryFiles();
  ASSERT_TRUE(file.open("a.snr"));
  EXPECT_EQ(file.size(), 4);
  EXPECT_FALSE(file.open("empty.snr"));
}

}  // namespace
}  // namespace rk
