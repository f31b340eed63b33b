// A look back at the pages read before. It opens at a click wait over a
// dimmed picture of the window, scrolls with the wheel and the keys, and
// when it closes the window is exactly as it was: the engine never sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rk {

struct EngineContext;

class Backlog {
 public:
  // Lines shown at once, and the half-width cells of a line.
  static constexpr int kRows = 28;
  static constexpr int kColumns = 76;

  // Whether it is open is the context's backlogOpen, which the click wait reads.
  // Opens on the newest lines; nothing happens when no text was shown yet.
  void open(EngineContext& context);
  void close(EngineContext& context);
  // Moves the view by lines, towards older text when negative. Moving on
  // from the newest line closes it.
  void scroll(EngineContext& context, int lines);
  // Draws it again (after the window was painted over).
  void redraw(EngineContext& context);

 private:
  std::vector<uint32_t> savedWindow_;  // the window's pixels when it opened
  std::vector<std::string> lines_;     // Shift-JIS
  int bottomLine_ = 0;                 // the line shown on the last row
};

}  // namespace rk
