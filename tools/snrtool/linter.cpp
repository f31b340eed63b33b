/*
 * Checks scenario bytes for what the engine would trip over. A Linter splits the file into pieces
 * and also replays the engine's label scan over the raw bytes. run checks each raw and command
 * piece, then compares the labels the scan finds with the label commands as written, then, for the
 * first scenario, looks for text before a @WinSet, and finally sorts the findings stably by
 * offset. lintScenario adds the media findings and sorts again, lintScenarioAlone looks at no
 * files, and filesNamedBy runs the checks only to collect the file names.
 */
#include "tools/snrtool/linter.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <map>
#include <set>

#include "engine/command_table.hpp"
#include "engine/context.hpp"
#include "engine/scenario_state.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/media_checks.hpp"
#include "tools/snrtool/scenario_pieces.hpp"
#include "tools/snrtool/script_chars.hpp"

namespace rk::snr {
namespace {

// A stored name field also holds its terminating NUL.
constexpr size_t kLongestStoredName = size_t(kNameFieldSize) - 1;

// The engine's label scan: it walks the whole file as text and reacts only to
// "@" followed by 22, so it ends at any 0x1A, and a lead byte inside a block
// makes it step over the byte after.
struct LabelScan {
  struct Definition {
    size_t offset;  // of the "@"
    int32_t number;
  };
  std::vector<Definition> definitions;
  // Lets reportHidden find which step of the scan covered a label it never saw.
  std::vector<bool> stepStarts;  // offsets where the scan looked at a byte
  // Stays npos when no 0x1A was reached.
  size_t stopOffset = std::string_view::npos;  // where a 0x1A ended it
};

LabelScan scanLabelsLikeTheEngine(std::string_view bytes) {
  LabelScan scan;
  scan.stepStarts.assign(bytes.size(), false);
  size_t pos = 0;
  while (pos < bytes.size()) {
    scan.stepStarts[pos] = true;
    const uint8_t byte = uint8_t(bytes[pos]);
    if (byte == kEndOfScenario) {
      scan.stopOffset = pos;
      break;
    }
    if (byte != kCommandIntroducer) {
      // A lead byte takes the next byte with it, so an "@" there is never seen.
      pos += isLeadByte(byte) ? 2 : 1;
      continue;
    }
    // When the next byte is not 22, pos stays on it and the next pass examines it like any other
    // byte, even as a lead byte, a 0x1A or another "@".
    ++pos;  // the command number is looked at as an ordinary byte next
    if (pos < bytes.size() && uint8_t(bytes[pos]) == kLabelCommand) {
      // A definition needs the number byte and four more; for example, "@", 22 and only three
      // bytes end the scan.
      if (pos + 5 > bytes.size()) break;  // cut short: nothing left to scan
      scan.definitions.push_back({pos - 1, readInt32(bytes, pos + 1)});
      pos += 5;
    }
  }
  return scan;
}

// The number after "L", read as the C library's decimal conversion reads it.
int64_t labelNumberOf(const std::string& target) {
  size_t i = 1;
  while (i < target.size() && std::isspace(uint8_t(target[i]))) ++i;
  bool negative = false;
  if (i < target.size() && (target[i] == '+' || target[i] == '-')) negative = target[i++] == '-';
  int64_t value = 0;
  for (; i < target.size() && std::isdigit(uint8_t(target[i])); ++i)
    value = std::min<int64_t>(value * 10 + (target[i] - '0'), int64_t(INT_MAX) + 1);
  return negative ? -value : value;
}

class Linter {
 public:
  // Without a folder, the files that the scenario names are not looked at.
  Linter(std::string_view bytes, const std::filesystem::path* folder, bool firstScenario)
      : firstScenario_(firstScenario),
        lookAtFiles_(folder != nullptr),
        bytes_(bytes),
        folder_(folder == nullptr || folder->empty() ? std::filesystem::path(".") : *folder),
        pieces_(readScenario(bytes)),
        scan_(scanLabelsLikeTheEngine(bytes)) {
    // emplace never overwrites, so for a repeated number the first definition stays, as the engine
    // keeps it. Out-of-range numbers are left out.
    for (const auto& definition : scan_.definitions) {
      if (definition.number >= 0 && definition.number < kLabelCount)
        scanned_.emplace(definition.number, definition.offset);
    }
  }

  // Each check reports in piece order, and the stable sort keeps that order among findings at one
  // offset.
  std::vector<Finding> run() {
    for (const Piece& piece : pieces_) {
      if (piece.kind == PieceKind::Raw) checkRaw(piece);
      if (piece.kind == PieceKind::Command) checkCommand(piece);
    }
    checkLabelScan();
    if (firstScenario_) checkTextBeforeWinSet();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    return std::move(findings_);
  }

  const std::vector<std::string>& namedFiles() const { return namedFiles_; }

 private:
  void report(size_t offset, std::string message) {
    findings_.push_back({offset, std::move(message)});
  }

  void checkRaw(const Piece& piece) {
    // A piece without a command number is named by its "@" alone.
    const std::string what = piece.command < 0 ? "\"@\"" : commandName(piece.command);
    switch (piece.reason) {
      case RawReason::CutShort:
        report(piece.offset, what + " is cut short by the end of the file");
        break;
      case RawReason::NameWithoutNul:
        report(piece.offset, what + " has a name field without its terminating NUL");
        break;
      case RawReason::OptionsWithoutEnd:
        report(piece.offset, what + ": the option list has no end byte 0x0E");
        break;
      case RawReason::None: break;
    }
  }

  void checkCommand(const Piece& piece) {
    const auto fields = commandFields(piece.command);
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldValue& value = piece.fields[i];
      switch (fields[i].role) {
        case NameRole::Target: checkTarget(piece, value.name.text); break;
        case NameRole::Picture:
        case NameRole::Sound: checkFile(piece, value.name.text); break;
        case NameRole::Music:
          checkStoredLength(piece, value.name.text, "music");
          checkFile(piece, value.name.text);
          break;
        case NameRole::None: break;
      }
      if (fields[i].kind == FieldKind::OptionList) checkOptions(piece, value.options);
    }
    if (piece.command == kLabelCommand) {
      const int32_t number = piece.fields[0].integer;
      if (number < 0 || number >= kLabelCount)
        report(piece.offset, "label " + std::to_string(number) + " is outside 0..99");
    } else if (piece.command == kEventShow) {  // names its picture by number
      // For example, event 7 is looked for as hcg\Event7.bmp.
      checkTableEntry(piece, "event", piece.fields[2].integer);
      checkFile(piece, "hcg\\Event" + std::to_string(piece.fields[2].integer) + ".bmp");
    } else if (piece.command == kFlagSet || piece.command == kFlagRandom || piece.command == kFlagCheck) {
      checkTableEntry(piece, "flag", piece.fields[0].integer);
    } else if (piece.command == kNukiShow) {
      checkOverlayPlace(piece, piece.fields[0].integer, piece.fields[1].integer, piece.fields[2].name.text);
    } else if (piece.command == kStaffRoll) {  // shows the staff picture, restarts the story
      checkFile(piece, "back\\Staff.bmp");
      checkFile(piece, "seen0.snr");
    }
  }

  void checkTableEntry(const Piece& piece, const char* what, int32_t number) {
    // Event and flag numbers are both checked against kFlagCount.
    if (number < 0 || number >= kFlagCount)
      report(piece.offset, commandName(piece.command) + ": " + what + " number " +
                               std::to_string(number) + " is outside 0..255");
  }

  // The overlay loader refuses a picture that reaches past the right or
  // bottom edge; one that starts left of or above the screen is cut.
  void checkOverlayPlace(const Piece& piece, int32_t x, int32_t y, const std::string& name) {
    // Missing and refused files are reported on their own; damaged ones are
    // the loader's business.
    if (!lookAtFiles_ || !isNameInsideStory(name)) return;
    std::string problem;
    const FileDescriptor file = openForReading(resolveStoryPath((folder_ / name).string()),
                                               kPictureFileLimit, problem);
    std::array<char, 26> header{};  // up to the info header's width and height
    if (!file.isOpen() || !readWhole(file, header.data(), header.size()) || header[0] != 'B' ||
        header[1] != 'M')
      return;
    const std::string_view bytes(header.data(), header.size());
    // Width and height are the 32-bit values at offsets 18 and 22. The sums are taken in 64 bits
    // so they cannot overflow; for example, a 50-pixel-wide picture at x = 600 ends at 650.
    const int64_t width = readInt32(bytes, 18), height = readInt32(bytes, 22);
    if (int64_t(x) + width > kScreenWidth || int64_t(y) + height > kScreenHeight || x < 0 || y < 0)
      report(piece.offset, commandName(piece.command) + ": the overlay " + quoteBytes(name) + " (" +
                               std::to_string(width) + " x " + std::to_string(height) + ") at (" +
                               std::to_string(x) + ", " + std::to_string(y) +
                               ") leaves the 640 x 465 screen");
  }

  void checkOptions(const Piece& piece, const std::vector<ChoiceOption>& options) {
    if (options.size() > size_t(kChoiceButtons))
      report(piece.offset, commandName(piece.command) + " has " + std::to_string(options.size()) +
                               " options; the dialog has room for " +
                               std::to_string(kChoiceButtons));
    for (const ChoiceOption& option : options) checkTarget(piece, option.target);
  }

  void checkTarget(const Piece& piece, const std::string& target) {
    // A target starting with "." is not checked at all, and one starting with "L" is a label.
    // Anything else is a scenario file whose name must fit and exist.
    if (!target.empty() && target[0] == '.') return;
    if (!target.empty() && target[0] == 'L') {
      const int64_t number = labelNumberOf(target);
      const std::string jump = commandName(piece.command) + " jumps to label " + std::to_string(number);
      if (number < 0 || number >= kLabelCount)
        report(piece.offset, jump + ", outside 0..99");
      else if (!scanned_.contains(int(number)))
        report(piece.offset, jump + ", which the label scan does not find in this file");
      return;
    }
    checkStoredLength(piece, target, "scenario file");
    checkFile(piece, target);
  }

  // The engine keeps the current scenario file and music in 20-byte fields.
  void checkStoredLength(const Piece& piece, const std::string& name, const char* what) {
    if (name.size() > kLongestStoredName)
      report(piece.offset, commandName(piece.command) + ": the " + what + " name " +
                               quoteBytes(name) + " is " + std::to_string(name.size()) +
                               " bytes; the engine keeps at most " +
                               std::to_string(kLongestStoredName));
  }

  // Looked up as the engine does: "\" separates folders, case is ignored
  // where the exact name is missing.
  void checkFile(const Piece& piece, const std::string& name) {
    // Names that leave the folder are reported and not recorded; other non-empty names are
    // recorded even when no files are looked at.
    if (!name.empty() && !isNameInsideStory(name)) {
      report(piece.offset, commandName(piece.command) + " names " + quoteBytes(name) +
                               ", which leaves the story folder (an absolute name or a \"..\" "
                               "part): the engine does not open it");
      return;
    }
    if (!name.empty()) namedFiles_.push_back(name);
    if (!lookAtFiles_) return;
    std::error_code error;
    // An empty name is never a regular file, so with file lookups on it is reported as missing.
    if (!name.empty() &&
        std::filesystem::is_regular_file(resolveStoryPath((folder_ / name).string()), error))
      return;
    report(piece.offset, commandName(piece.command) + " names " + quoteBytes(name) +
                             ", but there is no such file in " + folder_.string());
  }

  // Makes three comparisons: a scanned definition at an offset where no label command was parsed,
  // a number scanned a second time (reported at the later one), and a written label command the
  // scan never reached.
  void checkLabelScan() {
    std::set<size_t> written;  // label commands as the file is written
    for (const Piece& piece : pieces_) {
      if (piece.kind == PieceKind::Command && piece.command == kLabelCommand)
        written.insert(piece.offset);
    }
    std::set<size_t> seen;
    std::map<int32_t, size_t> first;
    for (const auto& definition : scan_.definitions) {
      seen.insert(definition.offset);
      const std::string number = std::to_string(definition.number);
      if (!written.contains(definition.offset))
        report(definition.offset,
               "the label scan reads label " + number + " here, where no label command stands");
      const auto [earlier, isFirst] = first.emplace(definition.number, definition.offset);
      if (!isFirst)
        report(definition.offset, "label " + number + " is defined again (first at offset " +
                                      std::to_string(earlier->second) +
                                      "); the engine keeps the first");
    }
    for (size_t offset : written) {
      if (!seen.contains(offset)) reportHidden(offset);
    }
  }

  // The engine starts with no text window, and text stops it. Only the
  // straight way from the first byte is followed: a jump may lead anywhere.
  void checkTextBeforeWinSet() {
    // Walks the pieces from the start. Text before anything else is reported, while a @WinSet, a
    // raw or end piece, any command with a target or option list, or @StaffRoll ends the walk
    // without a finding. Other commands are passed over.
    for (const Piece& piece : pieces_) {
      if (piece.kind == PieceKind::Text) {
        report(piece.offset, "text before any @WinSet: the engine stops with \"don't set text window\"");
        return;
      }
      if (piece.kind != PieceKind::Command || piece.command == kWinSet) return;
      for (const FieldSpec& field : commandFields(piece.command)) {
        if (field.role == NameRole::Target || field.kind == FieldKind::OptionList) return;
      }
      if (piece.command == kStaffRoll) return;
    }
  }

  void reportHidden(size_t offset) {
    const std::string hidden =
        "label " + std::to_string(readInt32(bytes_, offset + 2)) + " is hidden from the label scan: ";
    if (scan_.stopOffset < offset) {
      report(offset, hidden + "it ends at the byte 0x1A at offset " + std::to_string(scan_.stopOffset));
      return;
    }
    // The last byte the scan looked at before the label took the label's "@" along.
    size_t step = offset;
    while (step > 0 && !scan_.stepStarts[step]) --step;
    // A step starting at "@" read a label definition over the following bytes; any other step was
    // a lead byte that took this "@" as its second byte.
    if (uint8_t(bytes_[step]) == kCommandIntroducer)
      report(offset, hidden + "it reads the bytes from offset " + std::to_string(step) +
                         " as a label definition and steps over this one");
    else
      report(offset, hidden + "it reads the byte at offset " + std::to_string(step) +
                         " as the first byte of a two-byte character");
  }

  bool firstScenario_;
  bool lookAtFiles_;
  std::string_view bytes_;
  std::filesystem::path folder_;
  std::vector<Piece> pieces_;
  LabelScan scan_;
  // Holds only numbers within 0..kLabelCount - 1, each at its first scanned offset.
  std::map<int, size_t> scanned_;  // label number -> offset, as the engine's table holds them
  std::vector<Finding> findings_;
  std::vector<std::string> namedFiles_;
};

// Labels ("L") and "." targets are not files, nor is an empty target.
bool isFileTarget(const std::string& target) {
  return !target.empty() && target[0] != '.' && target[0] != 'L';
}

}  // namespace

std::vector<std::string> scenarioFileTargets(std::string_view scenario) {
  // Targets are listed in file order, with repeats kept.
  std::vector<std::string> targets;
  for (const Piece& piece : readScenario(scenario)) {
    if (piece.kind != PieceKind::Command) continue;
    // @StaffRoll restarts the story, so it counts as a jump to the first scenario.
    if (piece.command == kStaffRoll) targets.push_back(kFirstScenario);
    const auto fields = commandFields(piece.command);
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldValue& value = piece.fields[i];
      if (fields[i].role == NameRole::Target && isFileTarget(value.name.text))
        targets.push_back(value.name.text);
      for (const ChoiceOption& option : value.options)
        if (isFileTarget(option.target)) targets.push_back(option.target);
    }
  }
  return targets;
}

std::vector<Finding> lintScenario(std::string_view scenario, const std::filesystem::path& folder,
                                  bool firstScenario) {
  std::vector<Finding> findings = Linter(scenario, &folder, firstScenario).run();
  for (Finding& finding : lintMedia(scenario, folder)) findings.push_back(std::move(finding));
  // Stable, so at one offset the Linter's findings stay ahead of the media ones.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
  return findings;
}

std::vector<Finding> lintScenarioAlone(std::string_view scenario, bool firstScenario) {
  // Neither files nor media are looked at.
  return Linter(scenario, nullptr, firstScenario).run();
}

std::vector<std::string> filesNamedBy(std::string_view scenario) {
  Linter linter(scenario, nullptr, false);
  // run fills namedFiles_, so it must come first; its findings are dropped.
  linter.run();
  return linter.namedFiles();
}

}  // namespace rk::snr
