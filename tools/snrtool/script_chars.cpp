/*
 * Turns scenario bytes into script text that assembles back to the same bytes. quoteBytes walks a
 * string one character at a time with characterLength and handles the quote and NUL itself. It
 * passes every other character to appendScriptChar, which keeps printable ASCII, converts
 * characters through cp932CharToUtf8 when that succeeds, and otherwise escapes each byte.
 */
#include "tools/snrtool/script_chars.hpp"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/command_table.hpp"
#include "tools/snrtool/cp932.hpp"

namespace rk::snr {
namespace {

void appendHex(std::string& out, uint8_t byte) {
  char buffer[8];
  // Two upper-case hex digits per byte, e.g. byte 0x0A becomes \x0A.
  std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
  out += buffer;
}

}  // namespace

size_t characterLength(std::string_view bytes, size_t offset) {
  // A lead byte at the very end has no trail byte, so it counts as one character.
  return (isLeadByte(uint8_t(bytes[offset])) && offset + 1 < bytes.size()) ? 2 : 1;
}

void appendScriptChar(std::string& out, std::string_view character) {
  const uint8_t first = uint8_t(character[0]);
  if (first == '\\') {
    out += "\\\\";
    return;
  }
  if (character.size() == 1 && first >= 0x20 && first <= 0x7E) {
    out += char(first);
    return;
  }
  // Double-byte characters and half-width katakana, when they convert back
  // to the very same bytes; control bytes and the unmapped bytes never do.
  if (character.size() == 2 || (first >= 0xA1 && first <= 0xDF)) {
    if (std::optional<std::string> utf8 = cp932CharToUtf8(character)) {
      out += *utf8;
      return;
    }
  }
  for (char byte : character) appendHex(out, uint8_t(byte));
}

std::string quoteBytes(std::string_view bytes) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = characterLength(bytes, i);
    const std::string_view character = bytes.substr(i, length);
    if (character[0] == '"')
      out += "\\\"";
    else if (character[0] == '\0')
      out += "\\0";
    else
      appendScriptChar(out, character);
    i += length;
  }
  return out + "\"";
}

}  // namespace rk::snr
