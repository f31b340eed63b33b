#include "platform/cp932_text.hpp"

#include <iconv.h>

#include <cerrno>

namespace rk {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Lead bytes of code page 932's double-byte characters.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Converts text with iconv. A character that cannot be converted becomes
// replacement, and skipLength(at, left) tells how many bytes it took. With
// no table at all, ASCII is kept and every other byte replaced.
std::string convert(const char* to, const char* from, const std::string& text, const char* replacement,
                    size_t (*skipLength)(const unsigned char* at, size_t left)) {
  std::string out;
  iconv_t converter = iconv_open(to, from);
  if (converter == iconv_t(-1)) {
    for (unsigned char c : text) {
      if (c < 0x80)
        out += char(c);
      else
        out += replacement;
    }
    return out;
  }
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, size_t(outPtr - buffer));
    if (result != size_t(-1) || errno == E2BIG) continue;
    const size_t skip = skipLength(reinterpret_cast<const unsigned char*>(in), inLeft);
    out += replacement;
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return out;
}

// An invalid or cut-off code page 932 character: a pair when it looks like one.
size_t cp932CharacterLength(const unsigned char* at, size_t left) {
  return (left >= 2 && isLeadByte(at[0]) && isTrailByte(at[1])) ? 2 : 1;
}

// A character with no code page 932 form, or bytes that are not UTF-8: the
// lead byte and the continuation bytes that follow it, so one mark a character.
size_t utf8CharacterLength(const unsigned char* at, size_t left) {
  size_t skip = 1;
  if (at[0] >= 0xC0) {
    const size_t length = at[0] >= 0xF0 ? 4 : at[0] >= 0xE0 ? 3 : 2;
    while (skip < length && skip < left && (at[skip] & 0xC0) == 0x80) ++skip;
  }
  return skip;
}

}  // namespace

std::string utf8FromCp932(const std::string& bytes) {
  return convert("UTF-8", "CP932", bytes, kReplacement, cp932CharacterLength);
}

std::string cp932FromUtf8(const std::string& utf8) {
  return convert("CP932", "UTF-8", utf8, "?", utf8CharacterLength);
}

}  // namespace rk
