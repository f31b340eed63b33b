#include "platform/cp932_text.hpp"

#include <iconv.h>

#include <cerrno>

namespace rk {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Lead bytes of code page 932's double-byte characters.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

std::string utf8FromCp932(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == iconv_t(-1)) {
    // No table: keep ASCII, mark everything else.
    std::string out;
    for (unsigned char c : bytes) out += c < 0x80 ? std::string(1, char(c)) : kReplacement;
    return out;
  }
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, size_t(outPtr - buffer));
    if (result != size_t(-1) || errno == E2BIG) continue;
    // An invalid or cut-off character: replace it and go on after it.
    const auto* at = reinterpret_cast<const unsigned char*>(in);
    const size_t skip = (inLeft >= 2 && isLeadByte(at[0]) && isTrailByte(at[1])) ? 2 : 1;
    out += kReplacement;
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return out;
}

std::string cp932FromUtf8(const std::string& utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string out;
  if (converter == iconv_t(-1)) {
    for (unsigned char c : utf8) out += c < 0x80 ? char(c) : '?';
    return out;
  }
  char buffer[256];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, size_t(outPtr - buffer));
    if (result != size_t(-1) || errno == E2BIG) continue;
    // A character with no code page 932 form, or bytes that are not UTF-8:
    // one '?' for the whole character, then on after it.
    const auto* at = reinterpret_cast<const unsigned char*>(in);
    size_t skip = 1;
    if (at[0] >= 0xC0) {
      const size_t length = at[0] >= 0xF0 ? 4 : at[0] >= 0xE0 ? 3 : 2;
      while (skip < length && skip < inLeft && (at[skip] & 0xC0) == 0x80) ++skip;
    }
    out += '?';
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return out;
}

}  // namespace rk
