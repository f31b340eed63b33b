// Japanese line breaking: closing marks never start a line, opening brackets
// never end one, words and numbers stay whole, and a line that cannot follow
// the rules is broken at its width and reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932_text.hpp"
#include "platform/line_breaks.hpp"

namespace rk {
namespace {

TEST(LineBreaks, FollowTheJapaneseRules) {
  const struct {
    const char* text;  // UTF-8 here, Shift-JIS to the breaker
    int cells;
    int startCell;
    std::vector<std::string> lines;
    bool awkward;
  } cases[] = {
      {"あいうえお", 10, 0, {"あいうえお"}, false},
      {"あいうえお。かきく", 10, 0, {"あいうえ", "お。かきく"}, false},
      {"あいう「えお」", 8, 0, {"あいう", "「えお」"}, false},
      {"あいうえ……お", 10, 0, {"あいう", "え……お"}, false},
      {"あいうえ――お", 10, 0, {"あいうえ", "――お"}, false},
      {"It is raining today.", 12, 0, {"It is", "raining", "today."}, false},
      {"値段は12345円です", 8, 0, {"値段は", "12345円", "です"}, false},
      {"ab  cd", 3, 0, {"ab", "cd"}, false},
      {"あいう", 10, 6, {"あい", "う"}, false},
      {"あいう", 10, 9, {"", "あいう"}, false},
      {"abcdefghij", 4, 0, {"abcd", "efgh", "ij"}, true},
      {"。。。。。", 4, 0, {"。。", "。。", "。"}, true},
      {"", 10, 0, {""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    bool awkward = false;
    std::vector<std::string> lines;
    for (const std::string& line : breakIntoLines(cp932FromUtf8(c.text), c.cells, c.startCell, &awkward))
      lines.push_back(utf8FromCp932(line));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(awkward, c.awkward);
  }
}

}  // namespace
}  // namespace rk
