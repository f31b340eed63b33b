/*
 * Breaks the text of an assembled scenario into lines at the text window's width, keeping the
 * source map in step with the rewritten bytes. The width comes from the first scenario's WinSet,
 * found in its script or else in its built scenario. A WinSet inside the script being broken
 * replaces that width from there on. Each text piece is split at its line feeds, and each run goes
 * to breakIntoLines starting at the cell where the pen already stands. Every byte written records
 * the input byte it stands for, and a new source map is made from those records.
 */
#include "tools/snrtool/text_breaker.hpp"

#include "engine/command_table.hpp"
#include "platform/line_breaks.hpp"
#include "text/shift_jis.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/scenario_pieces.hpp"
#include "tools/snrtool/script_checks.hpp"
#include "tools/snrtool/story_linter.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {


// A lead byte and the byte after it take two cells, and any other byte takes one. A lead byte at
// the very end counts as one.
int cellsOf(std::string_view text) {
  int cells = 0;
  for (size_t i = 0; i < text.size();) {
    const bool pair = isLeadByte(uint8_t(text[i])) && i + 1 < text.size();
    cells += pair ? 2 : 1;
    i += pair ? 2 : 1;
  }
  return cells;
}

// An "@" in text is a command byte that the engine steps over; a line feed
// after it would be read as a command.
bool holdsCommandByte(std::string_view text) {
  // Steps over both bytes of a pair, so the second byte of a pair is never taken for the
  // introducer.
  for (size_t i = 0; i < text.size(); i += isLeadByte(uint8_t(text[i])) ? 2 : 1)
    if (uint8_t(text[i]) == kCommandIntroducer) return true;
  return false;
}

std::optional<int> firstWindowColumns(std::string_view scenario) {
  for (const Piece& piece : readScenario(scenario))
    if (piece.kind == PieceKind::Command && piece.command == kWinSet) return piece.fields[2].integer;
  return std::nullopt;
}

bool keepsLines(std::string_view script) {
  size_t begin = 0;
  while (begin < script.size()) {
    size_t end = script.find('\n', begin);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(begin, end - begin);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == kKeepLinesDirective) return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

std::optional<int> storyWindowColumns(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || !isFirstScenario(scenarioFileFor(entry.path()))) continue;
    try {
      // Plain assembly is enough to read its WinSet and does not break lines again.
      if (isScriptFile(entry.path())) return firstWindowColumns(assemble(readScenarioFile(entry.path()), "seen0"));
    } catch (const std::exception&) {
      return std::nullopt;  // its own mistakes are reported where it is built
    }
  }
  // Without a script for it, an existing first scenario file is read instead.
  for (const fs::path& scenario : scenarioFilesIn(folder)) {
    if (!isFirstScenario(scenario)) continue;
    try {
      return firstWindowColumns(readScenarioFile(scenario));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

AssembledScript breakTextLines(const AssembledScript& assembled, std::optional<int> columns,
                               std::vector<Finding>& awkward) {
  AssembledScript broken;
  std::vector<size_t> origins;  // for each byte written, the byte of `assembled` it stands for
  const auto copy = [&](std::string_view bytes, size_t from) {
    for (size_t i = 0; i < bytes.size(); ++i) origins.push_back(from + i);
    broken.bytes.append(bytes);
  };
  int cell = 0;  // where the pen stands on its line
  for (const Piece& piece : readScenario(assembled.bytes)) {
    if (piece.kind == PieceKind::Command && (piece.command == kWinSet || piece.command == kCls)) {
      cell = 0;
      if (piece.command == kWinSet) columns = piece.fields[2].integer;
    }
    // Text is left as written when no width is known, when the width is not positive, or when the
    // text holds a command byte.
    if (piece.kind != PieceKind::Text || !columns || *columns <= 0 || holdsCommandByte(piece.bytes)) {
      copy(piece.bytes, piece.offset);
      continue;
    }
    size_t begin = 0;
    // Runs up to and including the end, so text ending in a line feed also gets the empty run
    // after it: "ab\n" gives "ab" and then "".
    while (begin <= piece.bytes.size()) {
      const size_t feed = piece.bytes.find('\n', begin);
      const size_t end = feed == std::string_view::npos ? piece.bytes.size() : feed;
      const std::string_view run = piece.bytes.substr(begin, end - begin);
      bool badly = false;
      const std::vector<std::string> lines = breakIntoLines(run, *columns, cell, &badly);
      if (badly)
        awkward.push_back({piece.offset + begin, "warning: this text cannot be broken well at " +
                                                      std::to_string(*columns) +
                                                      " columns (a word longer than the line, or marks "
                                                      "that may not begin or end one); it is broken at the edge"});
      if (lines.size() == 1) {
        copy(run, piece.offset + begin);
        cell += cellsOf(run);
      } else {
        // The lines with the spaces at their breaks dropped, each where it
        // stands in the text as written.
        size_t searchFrom = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
          // Finding each line from where the previous one ended gives its place in the run. Its
          // bytes then keep their own origins, and the dropped spaces are simply not copied.
          const size_t at = run.find(lines[i], searchFrom);
          // The inserted line feed is attributed to the first byte of the line it starts.
          if (i > 0) copy("\n", piece.offset + begin + at);
          copy(lines[i], piece.offset + begin + at);
          searchFrom = at + lines[i].size();
        }
        cell = cellsOf(lines.back());
      }
      // With 70 columns, a run that ends at cell 70 leaves the pen at cell 0 of the next line.
      if (*columns > 0 && cell >= *columns) cell = 0;  // the engine wraps a full line
      if (feed == std::string_view::npos) break;
      copy("\n", piece.offset + feed);
      cell = 0;
      begin = feed + 1;
    }
  }
  size_t lastLine = 0;
  for (size_t i = 0; i < origins.size(); ++i) {
    const size_t line = assembled.lines.lineAt(origins[i]);
    // Marks are added in rising output offsets, as lineAt needs, and only where the source line
    // changes.
    if (i == 0 || line != lastLine) broken.lines.mark(i, line);
    lastLine = line;
  }
  return broken;
}

AssembledScript assembleStoryScript(std::string_view script, const std::string& sourceName, const fs::path& folder,
                                    std::vector<std::string>& warnings) {
  AssembledScript assembled = assembleWithLines(script, sourceName);
  if (keepsLines(script)) return assembled;
  std::vector<Finding> awkward;
  AssembledScript broken = breakTextLines(assembled, storyWindowColumns(folder), awkward);
  // The awkward offsets refer to the assembled bytes, so they are mapped with the assembled source
  // map, not the broken one.
  for (const Finding& finding : awkward) warnings.push_back(atScriptLine(sourceName, assembled.lines, finding));
  return broken;
}

}  // namespace rk::snr
