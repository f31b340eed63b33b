/*
 * Turns a UTF-8 script into scenario bytes line by line: lines are cut at LF with a trailing CR
 * dropped, "#" lines are skipped, "@" lines become commands, and every other line, an empty one
 * included, becomes text. Literal characters are converted to code page 932 in runs, with escapes
 * adding raw bytes between them. Command arguments follow the field list from the engine's table:
 * integers as four little-endian bytes, names as padded fields, and an option list as NUL-ended
 * pairs closed by the end byte. The first mistake throws ScriptError naming source and line; each
 * line's output offset goes into the source map.
 */
#include "tools/snrtool/assembler.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/command_table.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/cp932.hpp"

namespace rk::snr {
namespace {

constexpr std::string_view kEndPseudo = "End";
constexpr std::string_view kBytesPseudo = "Bytes";

struct Token {
  std::string bytes;  // code page 932
  bool quoted = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line of the script being assembled, with what it needs to report.
class Line {
 public:
  // Holds a view of the script text and a reference to the source name, so both must outlive the
  // Line.
  Line(std::string_view text, const std::string& sourceName, size_t number)
      : text_(text), sourceName_(sourceName), number_(number) {}

  std::string_view text() const { return text_; }

  [[noreturn]] void fail(const std::string& message) const {
    throw ScriptError(sourceName_ + ":" + std::to_string(number_) + ": " + message);
  }

  std::string toCp932(std::string_view utf8) const {
    std::optional<std::string> bytes = utf8ToCp932(utf8);
    if (!bytes) fail("\"" + std::string(utf8) + "\" is not UTF-8 that code page 932 can hold");
    return *bytes;
  }

  // Reads \xHH at text[at] (the backslash); returns the byte.
  char hexEscape(size_t at) const {
    // Both digits are bounds-checked. For example, "\x41" gives 4*16+1 = 0x41, while "\x4" at the
    // end of the line fails. Callers skip three more characters after it.
    const int high = at + 2 < text_.size() ? hexValue(text_[at + 2]) : -1;
    const int low = at + 3 < text_.size() ? hexValue(text_[at + 3]) : -1;
    if (high < 0 || low < 0) fail("\\x needs two hex digits");
    return char(high * 16 + low);
  }

 private:
  std::string_view text_;
  const std::string& sourceName_;
  size_t number_;
};

// Collects literal UTF-8 and escaped raw bytes in order.
class ByteCollector {
 public:
  explicit ByteCollector(const Line& line) : line_(line) {}
  // Literal characters wait in pending_ so that a multi-byte UTF-8 character is converted whole;
  // raw() flushes them first to keep the byte order.
  void literal(char c) { pending_ += c; }
  void raw(char byte) {
    flush();
    bytes_ += byte;
  }
  std::string take() {
    flush();
    return std::move(bytes_);
  }

 private:
  void flush() {
    if (pending_.empty()) return;
    bytes_ += line_.toCp932(pending_);
    pending_.clear();
  }
  const Line& line_;
  std::string pending_;
  std::string bytes_;
};

// A text line: its bytes, and a line break unless it ends in "\".
std::string assembleText(const Line& line) {
  const std::string_view text = line.text();
  ByteCollector out(line);
  bool lineBreak = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.literal(text[i]);
      continue;
    }
    // A backslash as the last character drops the line break, joining this text to what follows;
    // for example, "A\" gives just "A".
    if (i + 1 == text.size()) {
      lineBreak = false;
      break;
    }
    const char kind = text[i + 1];
    // \\, \@ and \# give that character as a raw byte, which lets a text line begin with "@" or
    // "#" without becoming a command or a comment.
    if (kind == '\\' || kind == '@' || kind == '#') {
      out.raw(kind);
      ++i;
    } else if (kind == 'x') {
      out.raw(line.hexEscape(i));
      i += 3;
    } else {
      line.fail(std::string("unknown escape \\") + kind + " in text");
    }
  }
  std::string bytes = out.take();
  if (lineBreak) bytes += char(kLineBreak);
  return bytes;
}

// Splits a command's arguments: quoted strings and bare words; a bare word
// starting with "#" begins a comment.
std::vector<Token> tokenize(const Line& line, size_t from) {
  const std::string_view text = line.text();
  std::vector<Token> tokens;
  size_t i = from;
  while (true) {
    while (i < text.size() && isBlank(text[i])) ++i;
    // Only a "#" at the start of a token begins a comment; one inside a bare word is part of it.
    if (i >= text.size() || text[i] == '#') break;
    Token token;
    if (text[i] != '"') {
      const size_t start = i;
      while (i < text.size() && !isBlank(text[i])) ++i;
      // Bare words are converted too, so names and targets may be written without quotes.
      token.bytes = line.toCp932(text.substr(start, i - start));
      tokens.push_back(std::move(token));
      continue;
    }
    token.quoted = true;
    ByteCollector out(line);
    for (++i;; ++i) {
      if (i >= text.size()) line.fail("a quoted string has no closing quote");
      if (text[i] == '"') break;
      if (text[i] != '\\') {
        out.literal(text[i]);
        continue;
      }
      // A backslash at the end of the line is read as a blank, which fails as an unknown escape.
      const char kind = i + 1 < text.size() ? text[i + 1] : ' ';
      if (kind == '\\' || kind == '"') {
        out.raw(kind);
        ++i;
      } else if (kind == '0') {
        out.raw('\0');
        ++i;
      } else if (kind == 'x') {
        out.raw(line.hexEscape(i));
        i += 3;
      } else {
        line.fail(std::string("unknown escape \\") + kind + " in a quoted string");
      }
    }
    ++i;
    if (i < text.size() && !isBlank(text[i])) line.fail("a quoted string must be followed by a blank");
    token.bytes = out.take();
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Little-endian: 0x12345678 is written as 78 56 34 12.
void appendInt32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char(uint8_t(value >> (8 * i)));
}

// Decimal or 0x hexadecimal, from -2^31 to 2^32 - 1 (unsigned fields such as
// a wait's duration may use the whole range).
std::optional<uint32_t> parseInteger(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  int base = 10;
  // "0x" alone is not taken as a prefix; it then fails in from_chars, since only "0" is consumed.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  // from_chars takes no sign of its own for an unsigned type, so "+-5" and "--5" fail. A value
  // past uint64 also fails with an error.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (negative ? magnitude > 0x80000000ull : magnitude > 0xFFFFFFFFull) return std::nullopt;
  // Negatives wrap to two's complement: "-1" gives 0xFFFFFFFF and "-2147483648" gives 0x80000000.
  return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

std::string commandLabel(int number) {
  return number < kCommandCount ? "@" + std::string(kCommandTable[number].name)
                                : "@" + std::to_string(number);
}

uint32_t integerArgument(const Line& line, const Token& token, bool allowOperator,
                         int command) {
  // In an Operator field a bare one-character operator becomes its character code; for example,
  // "=" gives 61. Anything else must be an integer.
  if (allowOperator && !token.quoted && token.bytes.size() == 1 &&
      std::string_view("+-=<>").find(token.bytes[0]) != std::string_view::npos)
    return uint8_t(token.bytes[0]);
  std::optional<uint32_t> value = token.quoted ? std::nullopt : parseInteger(token.bytes);
  if (!value)
    line.fail(commandLabel(command) + ": \"" + token.bytes + "\" is not " +
              (allowOperator ? "an operator (+ - = < >) or " : "") +
              "a 32-bit integer");
  return *value;
}

// A name field: the bytes, a NUL and zeros to the field's width. A name may
// carry its own \0 and bytes after it, up to the width.
void appendName(std::string& out, const Line& line, const Token& token, int width, int command) {
  // width counts the NUL. Without an embedded \0, at most width - 1 bytes fit, so a terminator
  // always follows; with one, the token may fill the field. For example, width 20 and "abc" give
  // abc followed by 17 zeros.
  const bool hasNul = token.bytes.find('\0') != std::string::npos;
  const size_t limit = hasNul ? size_t(width) : size_t(width) - 1;
  if (token.bytes.size() > limit)
    line.fail(commandLabel(command) + ": the name is " + std::to_string(token.bytes.size()) +
              " bytes; its field holds " + std::to_string(width - 1) + " and the NUL");
  std::string field = token.bytes;
  field.resize(size_t(width), '\0');
  out += field;
}

// "text" target / "text" target ... ended by 0x0E.
void appendOptions(std::string& out, const Line& line, const std::vector<Token>& tokens,
                   size_t first, int command) {
  std::vector<std::vector<const Token*>> options;
  // No tokens past the fixed fields give no options and just the end byte. A bare "/" starts the
  // next option, so a trailing "/" leaves an empty option that fails below.
  if (first < tokens.size()) options.emplace_back();
  for (size_t i = first; i < tokens.size(); ++i) {
    if (!tokens[i].quoted && tokens[i].bytes == "/")
      options.emplace_back();
    else
      options.back().push_back(&tokens[i]);
  }
  if (options.size() > size_t(kMaxOptions))
    line.fail(commandLabel(command) + ": " + std::to_string(options.size()) +
              " options; the engine reads at most " + std::to_string(kMaxOptions));
  for (const auto& option : options) {
    if (option.size() != 2)
      line.fail(commandLabel(command) + ": each option is a text and a target, separated by /");
    for (const Token* part : option) {
      if (part->bytes.find('\0') != std::string::npos)
        line.fail(commandLabel(command) + ": an option text or target cannot hold \\0");
    }
    // The list is ended by this byte, so an option text starting with it could not be told from
    // the end.
    if (!option[0]->bytes.empty() && uint8_t(option[0]->bytes[0]) == kEndOfOptions)
      line.fail(commandLabel(command) + ": an option text cannot begin with the end byte \\x0E");
    out += option[0]->bytes + '\0' + option[1]->bytes + '\0';
  }
  out += char(kEndOfOptions);
}

// A table name is tried first, then a plain decimal 0 to 255, so "@12" reaches any command number.
// A number past the table has no fields and takes no arguments.
std::optional<int> commandNumber(std::string_view word) {
  if (std::optional<int> named = findCommand(word)) return named;
  int number = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (!word.empty() && error == std::errc() && end == word.data() + word.size() && number >= 0 &&
      number <= 255)
    return number;
  return std::nullopt;
}

std::string assembleRawBytes(const Line& line, const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& token : tokens) {
    const std::string& hex = token.bytes;
    // Each token is an even run of hex digits, so "400A" and "40 0A" both give 0x40 0x0A.
    if (token.quoted || hex.empty() || hex.size() % 2 != 0)
      line.fail("@Bytes takes hex bytes such as 40 0A 1A");
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
      if (high < 0 || low < 0) line.fail("@Bytes takes hex bytes such as 40 0A 1A");
      out += char(high * 16 + low);
    }
  }
  return out;
}

std::string assembleCommand(const Line& line) {
  const std::string_view text = line.text();
  // The command word runs from after "@" to the first blank.
  size_t wordEnd = 1;
  while (wordEnd < text.size() && !isBlank(text[wordEnd])) ++wordEnd;
  const std::string_view word = text.substr(1, wordEnd - 1);
  const std::vector<Token> tokens = tokenize(line, wordEnd);

  if (word == kBytesPseudo) return assembleRawBytes(line, tokens);
  if (word == kEndPseudo) {
    if (!tokens.empty()) line.fail("@End takes no arguments");
    return std::string(1, char(kEndOfScenario));
  }
  const std::optional<int> number = commandNumber(word);
  if (!number) line.fail("unknown command @" + std::string(word));

  std::string out = {char(kCommandIntroducer), char(*number)};
  const auto fields = commandFields(*number);
  // Only a last field can be an option list; then the fixed fields are a minimum rather than an
  // exact count.
  const bool optionList = !fields.empty() && fields.back().kind == FieldKind::OptionList;
  const size_t fixedCount = optionList ? fields.size() - 1 : fields.size();
  if (optionList ? tokens.size() < fixedCount : tokens.size() != fixedCount)
    line.fail(commandLabel(*number) + " takes " + std::to_string(fixedCount) +
              (fixedCount == 1 ? " argument" : " arguments") + ", not " +
              std::to_string(tokens.size()));
  for (size_t i = 0; i < fixedCount; ++i) {
    const FieldSpec& field = fields[i];
    if (field.kind == FieldKind::Name)
      appendName(out, line, tokens[i], field.width, *number);
    else
      appendInt32(out, integerArgument(line, tokens[i], field.kind == FieldKind::Operator, *number));
  }
  if (optionList) appendOptions(out, line, tokens, fixedCount, *number);
  return out;
}

}  // namespace

AssembledScript assembleWithLines(std::string_view script, const std::string& sourceName) {
  AssembledScript result;
  std::string& out = result.bytes;
  size_t lineNumber = 0;
  size_t start = 0;
  // The loop ends when start reaches the end, so a final LF adds no empty line: "A\n" is one line.
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view text = script.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // CRLF sources

    const Line line(text, sourceName, lineNumber);
    // Comment lines are skipped after being counted, so later line numbers stay those of the
    // source.
    if (!text.empty() && text[0] == '#') continue;
    const std::string bytes = (!text.empty() && text[0] == '@') ? assembleCommand(line) : assembleText(line);
    // Lines that add no bytes, such as an empty @Bytes, are not marked, so every mark points at a
    // byte of its line.
    if (!bytes.empty()) result.lines.mark(out.size(), lineNumber);
    out += bytes;
  }
  return result;
}

std::string assemble(std::string_view script, const std::string& sourceName) {
  return assembleWithLines(script, sourceName).bytes;
}

}  // namespace rk::snr
