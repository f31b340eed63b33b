// What is kept of the pages the text window showed.
#include "text/page_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rk {
namespace {

void write(PageText& pages, const std::string& text) {
  pages.addCharacter(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
}

TEST(PageText, KeepsTheLastHundredPagesAndSkipsEmptyClears) {
  PageText pages;
  int told = 0;
  pages.onPageCompleted = [&](const std::string&) { ++told; };
  for (int page = 1; page <= 105; ++page) {
    write(pages, std::to_string(page));
    pages.breakLine();  // a full last line leaves the pen on a new line
    pages.clearPage();
    pages.clearPage();  // a Cls right after the click wait's clear
  }
  EXPECT_EQ(told, 105);
  ASSERT_EQ(pages.completedPages().size(), PageText::kKeptPages);
  EXPECT_EQ(pages.completedPages().front(), "6");
  EXPECT_EQ(pages.completedPages().back(), "105");
  EXPECT_EQ(pages.currentUtf8(), "");
}

}  // namespace
}  // namespace rk
