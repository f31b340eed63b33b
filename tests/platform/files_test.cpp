#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace rk
