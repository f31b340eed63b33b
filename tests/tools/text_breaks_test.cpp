// Line breaks at assembly: build breaks text at the width of the window that
// @WinSet sets (the script's own, else the story's first scenario's), by the
// Japanese rules, warns where it cannot, and leaves a script that asks for it
// as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/story_builder.hpp"

namespace rk {
namespace {

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(SnrTextBreaks, BuildBreaksTextAtTheWindowsWidth) {
  const std::string window = "@WinSet 0 0 10 30\n";
  const struct {
    const char* what;
    std::string seen1;     // the script of seen1.txt; seen0.txt sets the window
    std::string expected;  // the same with its line breaks as written
    std::vector<std::string> warnings;  // after "FOLDER/seen1.txt:"
  } cases[] = {
      {"Japanese", "あいうえお。かきく\n", "あいうえ\nお。かきく\n", {}},
      {"English", "It is raining today.\n", "It is\nraining\ntoday.\n", {}},
      {"the pen carries on after a command", "あいう\\\n@WaitClick\nえおかき\n", "あいう\\\n@WaitClick\nえお\nかき\n", {}},
      {"a window of the script's own", "@WinSet 0 0 6 30\nあいうえ\n", "@WinSet 0 0 6 30\nあいう\nえ\n", {}},
      {"lines that fit", "あいうえお\nかきくけこ\n", "あいうえお\nかきくけこ\n", {}},
      {"kept as written", "#!keep-lines\nあいうえおかきくけこさ\n", "あいうえおかきくけこさ\n", {}},
      {"a word longer than the line", "abcdefghijkl\n", "abcdefghij\nkl\n",
       {"1: warning: this text cannot be broken well at 10 columns (a word longer than the line, or marks that may "
        "not begin or end one); it is broken at the edge"}},
      {"a command byte in the text", "あいうえおか\\@きく\n", "あいうえおか\\@きく\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.write("seen0.txt", window + "@Jump seen1.snr\n");
    dir.write("seen1.txt", c.seen1);
    std::vector<std::string> warnings;
    snr::buildStory(dir.path(), &warnings);
    EXPECT_EQ(readBytes(dir.path() / "seen1.snr"), snr::assemble(c.expected, "expected.txt"));
    std::vector<std::string> expectedWarnings;
    for (const std::string& w : c.warnings) expectedWarnings.push_back((dir.path() / "seen1.txt").string() + ":" + w);
    EXPECT_EQ(warnings, expectedWarnings);
  }
}

}  // namespace
}  // namespace rk
