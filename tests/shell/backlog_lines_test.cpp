// The lines the backlog shows: pages apart, long lines wrapped between characters.
#include "shell/backlog_lines.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace rk {
namespace {

TEST(BacklogLines, PagesAreSetApartAndLongLinesWrapBetweenCharacters) {
  const std::string kana = "\x82\xA0";  // one two-byte character, two cells wide
  struct Case {
    std::deque<std::string> pages;
    std::string current;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{}, "", {}},
      {{}, "abc", {"abc"}},
      {{"one\ntwo"}, "", {"one", "two"}},
      {{"one", "two"}, "three", {"one", "", "two", "", "three"}},
      {{"abcdefg"}, "", {"abcde", "fg"}},
      {{"abcdefghij"}, "", {"abcde", "fghij"}},
      // A two-byte character that would cross the edge starts the next line.
      {{"abcd" + kana}, "", {"abcd", kana}},
      {{"abc" + kana + kana}, "", {"abc" + kana, kana}},
      // A lone lead byte at the end is one cell.
      {{"abcd\x82"}, "", {"abcd\x82"}},
      {{"a\n\nb"}, "", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(backlogLines(c.pages, c.current, 5), c.lines) << c.current;
}

}  // namespace
}  // namespace rk
