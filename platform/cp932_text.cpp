#include "platform/cp932_text.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/cp932_table.hpp"

namespace rk {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The next UTF-8 character at text[i] and its length. Bytes that are not
// UTF-8 are one invalid character: a lead byte and the continuation bytes
// that follow it, so one mark a broken character.
struct Utf8Character {
  uint32_t codePoint = 0;
  bool valid = false;
  size_t length = 1;
};

Utf8Character nextUtf8(std::string_view text, size_t i) {
  const uint8_t lead = uint8_t(text[i]);
  if (lead < 0x80) return {lead, true, 1};
  size_t length = 0;
  uint32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  }
  size_t taken = 1;
  const size_t expected = length ? length : (lead >= 0xC0 ? (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2) : 1);
  while (taken < expected && i + taken < text.size() && (uint8_t(text[i + taken]) & 0xC0) == 0x80) {
    c = c << 6 | (uint8_t(text[i + taken]) & 0x3F);
    ++taken;
  }
  const bool valid = length != 0 && taken == length &&
                     !(length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) &&
                     !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
  return {c, valid, taken};
}

// Converts code page 932 bytes; each unit without a character becomes mark,
// or with no mark the conversion gives nothing.
std::optional<std::string> fromCp932(std::string_view bytes, const char* mark) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t c = uint8_t(bytes[i]);
    uint16_t character = kCp932Single[c];
    size_t length = 1;
    if (isCp932LeadByte(c) && i + 1 < bytes.size() && isCp932TrailByte(uint8_t(bytes[i + 1]))) {
      // An unmapped pair is one character that has no form: one mark for both bytes.
      character = kCp932Pairs[cp932PairIndex(c, uint8_t(bytes[i + 1]))];
      length = 2;
    }
    i += length;
    if (character != kCp932NoCharacter) {
      appendUtf8(out, character);
    } else if (mark) {
      out += mark;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Converts UTF-8; each unit without a code page 932 form becomes mark, or
// with no mark the conversion gives nothing.
std::optional<std::string> toCp932(std::string_view utf8, const char* mark) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Character next = nextUtf8(utf8, i);
    i += next.length;
    const Cp932Back* end = kCp932Back + kCp932BackCount;
    const Cp932Back* found =
        next.valid && next.codePoint <= 0xFFFF
            ? std::lower_bound(kCp932Back, end, next.codePoint,
                               [](const Cp932Back& entry, uint32_t c) { return entry.character < c; })
            : end;
    if (found == end || found->character != next.codePoint) {
      if (!mark) return std::nullopt;
      out += mark;
    } else if (found->code < 0x100) {
      out += char(found->code);
    } else {
      out += char(found->code >> 8);
      out += char(found->code & 0xFF);
    }
  }
  return out;
}

}  // namespace

std::string utf8FromCp932(const std::string& bytes) { return *fromCp932(bytes, kReplacement); }

std::string cp932FromUtf8(const std::string& utf8) { return *toCp932(utf8, "?"); }

std::optional<std::string> utf8FromCp932Exactly(std::string_view bytes) {
  return fromCp932(bytes, nullptr);
}

std::optional<std::string> cp932FromUtf8Exactly(std::string_view utf8) {
  return toCp932(utf8, nullptr);
}

}  // namespace rk
