// The lines a look back at earlier pages shows: every kept page, then the
// page on screen, one blank line between pages, long lines wrapped.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace rk {

// Texts are Shift-JIS as drawn, lines joined by '\n'. A line longer than
// columns half-width cells is wrapped, never inside a two-byte character.
std::vector<std::string> backlogLines(const std::deque<std::string>& pages,
                                      const std::string& currentPage, int columns);

}  // namespace rk
