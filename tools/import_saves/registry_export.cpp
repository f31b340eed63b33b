#include "tools/import_saves/registry_export.hpp"

#include <algorithm>
#include <cctype>

namespace rk::registry {
namespace {

// Example: 0xA5 falls in the two-byte range, so it becomes 0xC0|2 = 0xC2 followed by 0x80|0x25 =
// 0xA5.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The file as 8-bit text: UTF-16 becomes UTF-8; anything else is kept byte
// for byte, since only ASCII carries meaning here. UTF-16 is told by its
// byte-order mark or, when a tool dropped the mark, by the first character
// being ASCII with a zero byte beside it (a registry file starts with a
// letter or a blank; 8-bit text never holds a zero byte).
std::string decodeText(std::span<const uint8_t> file, std::vector<std::string>& warnings) {
  const bool markLittle = file.size() >= 2 && file[0] == 0xFF && file[1] == 0xFE;
  const bool markBig = file.size() >= 2 && file[0] == 0xFE && file[1] == 0xFF;
  // Checked only on the first two bytes: "W" followed by 0 counts as little-endian UTF-16 without
  // a mark.
  const bool bareLittle = file.size() >= 2 && file[0] != 0 && file[0] < 0x80 && file[1] == 0;
  const bool bareBig = file.size() >= 2 && file[0] == 0 && file[1] != 0 && file[1] < 0x80;
  const bool littleEndian = markLittle || bareLittle;
  const bool bigEndian = markBig || bareBig;
  if (!littleEndian && !bigEndian) {
    // A UTF-8 byte-order mark is skipped, and the rest is kept byte for byte.
    size_t start = file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF ? 3 : 0;
    return std::string(file.begin() + ptrdiff_t(start), file.end());
  }
  // The loop needs two bytes for each unit, so a last odd byte is dropped after this warning.
  if (file.size() % 2 != 0) warnings.push_back("the UTF-16 text ends in half a character");
  std::string text;
  for (size_t at = markLittle || markBig ? 2 : 0; at + 1 < file.size(); at += 2) {
    uint32_t unit = littleEndian ? uint32_t(file[at]) | uint32_t(file[at + 1]) << 8
                                 : uint32_t(file[at]) << 8 | uint32_t(file[at + 1]);
    // A high surrogate joins with the low one after it. Example: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and the extra two bytes are stepped over.
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < file.size()) {
      const uint32_t low = littleEndian ? uint32_t(file[at + 2]) | uint32_t(file[at + 3]) << 8
                                        : uint32_t(file[at + 2]) << 8 | uint32_t(file[at + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone surrogate
    appendUtf8(text, unit);
  }
  return text;
}

// The cast to unsigned char keeps bytes above 0x7F valid input for std::tolower.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Only spaces and tabs are removed; a line made only of blanks becomes empty.
std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// number is the physical line where a logical line began, so warnings point at its first line.
struct Line {
  std::string text;
  int number = 0;
};

// Physical lines joined where one ends in a backslash.
std::vector<Line> logicalLines(const std::string& text) {
  std::vector<Line> lines;
  std::string pending;
  int pendingStart = 0;
  int number = 0;
  size_t at = 0;
  // Running up to and including text.size() emits the text after the last break, so a text that
  // ends in a newline adds one empty line.
  while (at <= text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    ++number;
    // CR LF counts as one break; a lone CR or a lone LF also ends a line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    at = end + 1;
    if (pending.empty()) pendingStart = number;
    // Only the lines that continue another are trimmed at the front. Example: `"a"=hex:01,\`
    // followed by `  02` joins to `"a"=hex:01,02`.
    const std::string trimmed = pending.empty() ? line : trim(line);
    const std::string right = trimmed.substr(0, trimmed.find_last_not_of(" \t") + 1);
    if (!right.empty() && right.back() == '\\') {
      pending += right.substr(0, right.size() - 1);
      continue;
    }
    lines.push_back(Line{pending + trimmed, pendingStart});
    pending.clear();
  }
  // Reached only when the last physical line ends in a backslash with no break after it.
  if (!pending.empty()) lines.push_back(Line{pending, pendingStart});
  return lines;
}

// Wine writes backslashes in key names doubled.
std::string unescapeWineKey(const std::string& key) {
  std::string out;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '\\' && i + 1 < key.size() && key[i + 1] == '\\') ++i;
    out += key[i];
  }
  return out;
}

// The quoted value name at the start of a line; its end in `end`.
bool readQuotedName(const std::string& line, std::string& name, size_t& end) {
  if (line.empty() || line[0] != '"') return false;
  name.clear();
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      name += line[++i];
    } else if (line[i] == '"') {
      end = i + 1;
      return true;
    } else {
      name += line[i];
    }
  }
  return false;
}

// "aa,bb,cc" (spaces allowed) into bytes; false on anything else.
bool readHexBytes(const std::string& text, std::vector<uint8_t>& bytes) {
  // An empty list gives true with no bytes. Each item must be exactly two hex digits, so "01,2"
  // and "01,,02" are refused while one trailing comma is accepted.
  bytes.clear();
  const std::string list = trim(text);
  if (list.empty()) return true;
  size_t at = 0;
  while (true) {
    const size_t comma = std::min(list.find(',', at), list.size());
    const std::string item = trim(list.substr(at, comma - at));
    if (item.size() != 2 || !std::isxdigit(uint8_t(item[0])) || !std::isxdigit(uint8_t(item[1])))
      return false;
    bytes.push_back(uint8_t(std::stoul(item, nullptr, 16)));
    if (comma == list.size()) return true;
    at = comma + 1;
    if (at == list.size()) return true;  // a trailing comma
  }
}

RegistryValue readValueData(const std::string& data, int line) {
  RegistryValue value;
  value.line = line;
  const std::string lowered = lower(data);
  std::string hex;
  // The prefix is matched on the lowered copy but cut from the original; strings, dwords and other
  // types get a problem instead of bytes.
  if (lowered.rfind("hex:", 0) == 0) {
    hex = data.substr(4);
  } else if (lowered.rfind("hex(3):", 0) == 0) {
    hex = data.substr(7);
  } else {
    value.problem = "not a binary value";
    return value;
  }
  // Broken data keeps no partial bytes, so a value has either all its bytes or a problem.
  if (!readHexBytes(hex, value.bytes)) {
    value.bytes.clear();
    value.problem = "broken hex bytes";
  }
  return value;
}

}  // namespace

RegistryKeyValues readRegistryKey(std::span<const uint8_t> file, const std::string& keyPath) {
  RegistryKeyValues result;
  const std::string text = decodeText(file, result.warnings);
  const std::vector<Line> lines = logicalLines(text);
  // Any first line other than Wine's header is read in the registry editor's form, with hive names
  // in its keys.
  result.wineFormat = !lines.empty() && lines[0].text.rfind("WINE REGISTRY Version", 0) == 0;
  const std::string wanted = lower(result.wineFormat ? keyPath : "HKEY_CURRENT_USER\\" + keyPath);

  bool inKey = false;
  for (const Line& line : lines) {
    const std::string content = trim(line.text);
    if (content.empty() || content[0] == ';' || content[0] == '#') continue;
    if (content[0] == '[') {
      // The last ']' is taken, so a key name may itself hold one. Without one, inKey is cleared so
      // that the lines after it are not credited to the previous key.
      const size_t close = content.rfind(']');
      if (close == std::string::npos) {
        result.warnings.push_back("line " + std::to_string(line.number) + ": a key without ']'");
        inKey = false;
        continue;
      }
      std::string key = content.substr(1, close - 1);
      if (result.wineFormat) key = unescapeWineKey(key);
      inKey = lower(key) == wanted;  // "[-key]" (a deletion) never matches
      // keyFound stays true once any section matched; if the key appears twice, the values of both
      // sections are gathered.
      result.keyFound = result.keyFound || inKey;
      continue;
    }
    if (!inKey) continue;
    if (content[0] == '@') continue;  // the key's default value
    std::string name;
    size_t end = 0;
    // The '=' must follow the closing quote directly, so `"a" = hex:01` is warned about and
    // skipped.
    if (!readQuotedName(content, name, end) || end >= content.size() || content[end] != '=') {
      result.warnings.push_back("line " + std::to_string(line.number) + ": not a value");
      continue;
    }
    // Names are lowercased, so "Data1" and "data1" share one entry and the later line replaces the
    // earlier one.
    result.values[lower(name)] = readValueData(content.substr(end + 1), line.number);
  }
  return result;
}

}  // namespace rk::registry
