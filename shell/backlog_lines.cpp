/*
 * Turns the kept pages and the page on screen into display lines. Each page is split at '\n', each
 * piece is wrapped by whole characters to the column width, and a blank line goes between pages.
 * Character lengths come from characterLength, so a two-byte character always stays on one line.
 */
#include "shell/backlog_lines.hpp"

#include <cstdint>

#include "text/shift_jis.hpp"

namespace rk {
namespace {

void addWrapped(std::vector<std::string>& lines, const std::string& line, int columns) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
  const int size = int(line.size());
  std::string part;
  for (int i = 0; i < size;) {
    const int length = characterLength(bytes + i, size - i);
    // A character that would pass the column limit starts a new line. With 76 columns, 75 bytes
    // followed by a two-byte character break before that character.
    if (int(part.size()) + length > columns) {
      lines.push_back(part);
      part.clear();
    }
    part.append(line, size_t(i), size_t(length));
    i += length;
  }
  // The last part is always added, so an empty line in the text stays as one empty line.
  lines.push_back(part);
}

void addPage(std::vector<std::string>& lines, const std::string& page, int columns) {
  // Every page after the first is preceded by one blank line.
  if (!lines.empty()) lines.emplace_back();
  size_t start = 0;
  while (true) {
    const size_t end = page.find('\n', start);
    addWrapped(lines, page.substr(start, end == std::string::npos ? std::string::npos : end - start),
               columns);
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> backlogLines(const std::deque<std::string>& pages,
                                      const std::string& currentPage, int columns) {
  std::vector<std::string> lines;
  for (const std::string& page : pages) addPage(lines, page, columns);
  // An empty page on screen adds no lines.
  if (!currentPage.empty()) addPage(lines, currentPage, columns);
  return lines;
}

}  // namespace rk
