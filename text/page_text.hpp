// The text of each page as the text window shows it, for the clipboard, a
// text log and a later look back at earlier pages.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace rk {

class PageText {
 public:
  static constexpr size_t kKeptPages = 100;

  // Fed from where the engine draws characters and moves the pen to a new line.
  void addCharacter(const uint8_t* bytes, int count);
  void breakLine();
  // Where the last character drawn on this page ends (screen pixels: its
  // right edge and the top of its line), for a page-end marker.
  void noteCharacterEnd(int right, int top);
  // The page is cleared: its text, if any, becomes the newest completed page.
  void clearPage();

  // The current page as shown so far, lines joined by '\n' and without the
  // pen's last move to a new line: as drawn (Shift-JIS) or in UTF-8.
  std::string current() const;
  std::string currentUtf8() const;
  // The last completed pages as drawn (Shift-JIS), the oldest first.
  const std::deque<std::string>& completedPages() const { return completed_; }
  // Characters on the current page, half- and full-width alike.
  int characterCount() const;
  bool hasCharacterEnd() const { return hasCharacterEnd_; }
  int characterEndX() const { return characterEndX_; }
  int characterEndY() const { return characterEndY_; }

  // Told of each page as it completes (UTF-8).
  std::function<void(const std::string&)> onPageCompleted;

 private:
  std::string current_;  // Shift-JIS, as drawn
  std::deque<std::string> completed_;  // Shift-JIS
  bool hasCharacterEnd_ = false;
  int characterEndX_ = 0;
  int characterEndY_ = 0;
};

}  // namespace rk
