#include "tools/snrtool/disassembler.hpp"

#include <cstdio>

#include "engine/command_table.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/scenario_pieces.hpp"
#include "tools/snrtool/script_chars.hpp"

namespace rk::snr {
namespace {

constexpr size_t kBytesPerRawLine = 16;

// The operator fields show their character when it is one the engine knows.
std::string formatOperator(int32_t value) {
  if (value == '+' || value == '-' || value == '=' || value == '<' || value == '>')
    return std::string(1, char(value));
  return std::to_string(value);
}

std::string formatName(const NameValue& name) {
  std::string bytes = name.text;
  if (!name.tail.empty()) bytes += '\0' + name.tail;
  return quoteBytes(bytes);
}

std::string formatOptions(const std::vector<ChoiceOption>& options) {
  std::string out;
  for (size_t i = 0; i < options.size(); ++i) {
    if (i > 0) out += " /";
    out += " " + quoteBytes(options[i].text) + " " + quoteBytes(options[i].target);
  }
  return out;
}

std::string formatCommand(const Piece& piece) {
  std::string line = std::string("@") + kCommandTable[piece.command].name;
  const auto fields = commandFields(piece.command);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldValue& value = piece.fields[i];
    switch (fields[i].kind) {
      case FieldKind::Integer: line += " " + std::to_string(value.integer); break;
      case FieldKind::Operator: line += " " + formatOperator(value.integer); break;
      case FieldKind::Name: line += " " + formatName(value.name); break;
      case FieldKind::OptionList: line += formatOptions(value.options); break;
    }
  }
  return line + "\n";
}

std::string formatRaw(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % kBytesPerRawLine == 0) out += i == 0 ? "@Bytes" : "\n@Bytes";
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", unsigned(uint8_t(bytes[i])));
    out += hex;
  }
  return out + "\n";
}

// Text becomes lines: each 0x0A ends one; a line that the file does not end
// with 0x0A (before a command, or at the end of the file) ends in "\".
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void write(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
      const size_t length = characterLength(text, i);
      const std::string_view character = text.substr(i, length);
      i += length;
      if (character[0] == '\n') {
        endLine();
        continue;
      }
      if (character[0] == '@')
        line_ += "\\@";  // an "@" before a byte that is no command number
      else if (character[0] == '#' && line_.empty())
        line_ += "\\#";  // would start a comment
      else
        appendScriptChar(line_, character);
      open_ = true;
    }
  }

  // Before anything that is not text.
  void breakOff() {
    if (!open_) return;
    out_ += line_ + "\\\n";
    line_.clear();
    open_ = false;
  }

 private:
  void endLine() {
    // Trailing blanks are kept as an escape, so that editors cannot drop them.
    if (!line_.empty() && line_.back() == ' ') line_.replace(line_.size() - 1, 1, "\\x20");
    out_ += line_ + "\n";
    line_.clear();
    open_ = false;
  }

  std::string& out_;
  std::string line_;
  bool open_ = false;
};

}  // namespace

std::string disassemble(std::string_view scenario) {
  std::string out;
  TextWriter text(out);
  for (const Piece& piece : readScenario(scenario)) {
    if (piece.kind == PieceKind::Text) {
      text.write(piece.bytes);
      continue;
    }
    text.breakOff();
    switch (piece.kind) {
      case PieceKind::Command: out += formatCommand(piece); break;
      case PieceKind::End: out += "@End\n"; break;
      case PieceKind::Raw: out += formatRaw(piece.bytes); break;
      case PieceKind::Text: break;
    }
  }
  text.breakOff();
  return out;
}

}  // namespace rk::snr
