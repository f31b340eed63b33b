/*
 * Tests how story files are found and opened. InputFile resolves scenario names: backslashes
 * separate folders, and case is ignored when the exact name is missing. isNameInsideStory keeps
 * names within the story folder. openForReading and openForAppending refuse anything that is not a
 * regular file, and openForReading also refuses files over a size limit. Bytes set with
 * setMemoryFile are looked up before the disk until clearMemoryFiles. Each test builds its files
 * in a fresh TempDir and makes that folder current with ScopedCurrentDir, so relative story names
 * resolve inside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.hpp"
#include "platform/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

TEST(StoryFiles, BackslashSeparatesFoldersAndCaseIsIgnoredWhenNeeded) {
  test::TempDir dir;
  // The names on disk are upper case and the story asks in mixed case, so a successful open shows
  // the lookup ignores case.
  std::filesystem::create_directories(dir.path() / "HCG");
  std::ofstream(dir.path() / "HCG" / "EVENT12.BMP") << "x";
  std::ofstream(dir.path() / "seen0.snr") << "y";
  test::ScopedCurrentDir cwd(dir.path());

  InputFile file;
  // The backslash is taken as a folder separator. The size of 1 is the single "x" written above.
  EXPECT_TRUE(file.open("hcg\\Event12.bmp", kScenarioFileLimit));
  EXPECT_EQ(file.size(), 1);
  EXPECT_TRUE(file.open("seen0.snr", kScenarioFileLimit));
  EXPECT_FALSE(file.open("hcg\\Event13.bmp", kScenarioFileLimit));
  EXPECT_FALSE(file.open("hcg", kScenarioFileLimit));  // a folder is not a file
  EXPECT_FALSE(file.open("", kScenarioFileLimit));
}

TEST(StoryFiles, NamesMustStayInsideTheStoryFolder) {
  struct Case {
    const char* name;
    bool inside;
  };
  // A ".." counts only as a whole segment, so "..snr" and "a\\..b\\c" stay inside. Any whole ".."
  // segment is refused, even where the path would end up inside again ("b/../seen1.snr"). Absolute
  // names are refused with either separator.
  const Case cases[] = {
      {"seen1.snr", true},          {"hcg\\Event12.bmp", true},   {"a/b/c.bmp", true},
      {"..snr", true},              {"a\\..b\\c", true},         {"./seen1.snr", true},
      {"", false},                  {"/dev/zero", false},          {"\\etc\\passwd", false},
      {"..", false},                {"..\\o.snr", false},         {"b\\..\\..\\o.snr", false},
      {"b/../seen1.snr", false},    {"hcg\\..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isNameInsideStory(c.name), c.inside);
  }
}

// Named pipes, devices and folders are refused at once, never waited on;
// a file over its kind's limit is refused before anything is read.
TEST(RegularFiles, OnlyRegularFilesWithinTheLimitOpen) {
  test::TempDir dir;
  dir.write("small", std::string(10, 'x'));
  // A named pipe with no writer would block an ordinary open for reading.
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directories(dir.path() / "folder");
  struct Case {
    std::string path;
    uint64_t limit;
    bool opens;
    const char* problem;
  };
  // The limit includes its own value: the 10-byte file opens with a limit of 10 and is refused
  // with 9.
  const Case cases[] = {
      {(dir.path() / "small").string(), 10, true, ""},
      {(dir.path() / "small").string(), 9, false, "too large"},
      {(dir.path() / "pipe").string(), 100, false, "named pipe"},
      {(dir.path() / "folder").string(), 100, false, "folder"},
      {"/dev/zero", 100, false, "device"},
      {(dir.path() / "missing").string(), 100, false, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    uint64_t size = 0;
    FileDescriptor file = openForReading(c.path, c.limit, problem, &size);
    EXPECT_EQ(file.isOpen(), c.opens);
    // For the successful case c.problem is "", and find("") returns 0, so that row passes whatever
    // the problem text holds.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    if (c.opens) {
      EXPECT_EQ(size, 10u);
    }
  }

  std::string problem;
  EXPECT_FALSE(openForAppending((dir.path() / "pipe").string(), problem).isOpen());
  EXPECT_NE(problem.find("named pipe"), std::string::npos) << problem;
  // "log" does not exist yet, so this checks that opening for appending creates the file.
  FileDescriptor log = openForAppending((dir.path() / "log").string(), problem);
  EXPECT_TRUE(log.isOpen()) << problem;
}

// A story's reader opens only names inside the story folder, even when the
// file is there (on disk or in memory), and only files within its limit.
TEST(StoryFiles, InputFileRefusesNamesOutsideTheStoryAndFilesOverTheLimit) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "story" / "bg");
  std::ofstream(dir.path() / "outside.snr") << "secret";
  std::ofstream(dir.path() / "story" / "seen1.snr") << "12345";
  // The story folder is a subfolder of the temp folder, so "../outside.snr" names a real file that
  // must still be refused.
  test::ScopedCurrentDir cwd(dir.path() / "story");
  // A memory file whose name climbs out is refused even though its bytes exist. "big.snr" checks
  // that the limit also applies to memory files.
  setMemoryFile("../held.snr", {'x'});
  setMemoryFile("big.snr", std::vector<uint8_t>(11, 'x'));

  struct Case {
    std::string name;
    uint64_t limit;
    bool opens;
  };
  const Case cases[] = {
      {"seen1.snr", 5, true},
      {"seen1.snr", 4, false},
      {"bg\\..\\seen1.snr", 100, false},
      {"..\\outside.snr", 100, false},
      {"../outside.snr", 100, false},
      {(dir.path() / "outside.snr").string(), 100, false},
      {"../held.snr", 100, false},
      {"big.snr", 11, true},
      {"big.snr", 10, false},
  };
  // A single InputFile is reused, so isOpen after a refused open shows that a failure leaves it
  // closed even after an earlier success.
  InputFile file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " within " + std::to_string(c.limit));
    EXPECT_EQ(file.open(c.name, c.limit), c.opens);
    EXPECT_EQ(file.isOpen(), c.opens);
  }
  // Clears the memory files so later tests see only the disk.
  clearMemoryFiles();
}

TEST(StoryFiles, ShortReadFails) {
  test::TempDir dir;
  std::ofstream(dir.path() / "a.snr") << "abc";
  test::ScopedCurrentDir cwd(dir.path());
  InputFile file;
  ASSERT_TRUE(file.open("a.snr", kScenarioFileLimit));
  char buffer[8];
  // The file holds 3 bytes, so a read of 4 fails instead of returning the part that exists.
  EXPECT_FALSE(file.read(buffer, 4));
}

// Bytes held in memory come before the disk, by the exact name, and read as
// a file does; once cleared, the disk answers again.
TEST(StoryFiles, MemoryFilesComeFirstAndReadLikeFiles) {
  test::TempDir dir;
  std::ofstream(dir.path() / "a.snr") << "disk";
  test::ScopedCurrentDir cwd(dir.path());
  setMemoryFile("a.snr", {'m', 'e', 'm'});
  // An empty memory file still counts as present, with size 0.
  setMemoryFile("empty.snr", {});

  InputFile file;
  ASSERT_TRUE(file.open("a.snr", kScenarioFileLimit));
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), 3);
  char bytes[4] = {};
  EXPECT_TRUE(file.read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "me");
  EXPECT_FALSE(file.read(bytes, 2));  // one byte left
  EXPECT_TRUE(file.open("empty.snr", kScenarioFileLimit));
  EXPECT_EQ(file.size(), 0);
  // On disk "A.SNR" may still match "a.snr" with size 4 through the case fallback. The check only
  // requires that the 3-byte memory file is not returned for a name spelt differently.
  EXPECT_FALSE(file.open("A.SNR", kScenarioFileLimit) && file.size() == 3);  // the exact name only

  clearMemoryFiles();
  ASSERT_TRUE(file.open("a.snr", kScenarioFileLimit));
  // The disk file holds "disk", 4 bytes. "empty.snr" existed only in memory, so it is now missing.
  EXPECT_EQ(file.size(), 4);
  EXPECT_FALSE(file.open("empty.snr", kScenarioFileLimit));
}

}  // namespace
}  // namespace rk
