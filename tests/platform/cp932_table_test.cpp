// The generated code page 932 tables convert exactly as glibc iconv does,
// for every byte, every pair and every character of the Basic Multilingual
// Plane: the browser, which has no such iconv, converts as the desktop.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/cp932_text.hpp"

namespace rk {
namespace {

// The whole text through iconv, or nothing when any of it does not convert.
std::optional<std::string> throughIconv(const char* to, const char* from, const std::string& text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == iconv_t(-1)) return std::nullopt;
  char buffer[32];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  const bool ok = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0;
  iconv_close(converter);
  if (!ok) return std::nullopt;
  return std::string(buffer, size_t(out - buffer));
}

TEST(Cp932Table, EveryByteAndPairConvertsAsIconvDoes) {
  ASSERT_TRUE(throughIconv("UTF-8", "CP932", "a")) << "this machine's iconv has no CP932";
  int checked = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, char(first));
      if (second >= 0) bytes += char(second);
      const std::optional<std::string> expected = throughIconv("UTF-8", "CP932", bytes);
      if (!expected) continue;  // a replacement: the other test pins those
      ASSERT_EQ(utf8FromCp932(bytes), *expected) << std::hex << first << ' ' << second;
      ++checked;
    }
  }
  EXPECT_GT(checked, 40000);  // about 7,900 pairs that are characters, the rest two single bytes
}

TEST(Cp932Table, EveryCharacterWithACodePage932FormGoesBackAsIconvSays) {
  int withForm = 0;
  for (uint32_t c = 1; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    if (c < 0x80) {
      utf8 = char(c);
    } else if (c < 0x800) {
      utf8 = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    } else {
      utf8 = {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    const std::optional<std::string> expected = throughIconv("CP932", "UTF-8", utf8);
    ASSERT_EQ(cp932FromUtf8(utf8), expected.value_or("?")) << std::hex << c;
    if (expected) ++withForm;
  }
  EXPECT_GT(withForm, 7000);
}

// The exact forms refuse just what the showing forms mark.
TEST(Cp932Text, TheExactFormsFailWhereTheShowingFormsMark) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> utf8;
  };
  const Case fromCp932[] = {
      {"text", "A\x82\xA0\x5C", "A\xE3\x81\x82\x5C"},
      {"an unmapped pair", "A\x85\x40", std::nullopt},
      {"a lead byte at the end", "A\x82", std::nullopt},
      {"a lead byte before no trail byte", "\x82\x20", std::nullopt},
      {"nothing", "", ""},
  };
  for (const Case& c : fromCp932) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8FromCp932Exactly(c.bytes), c.utf8);
    EXPECT_EQ(utf8FromCp932(c.bytes).find("\xEF\xBF\xBD") == std::string::npos, c.utf8.has_value());
  }
  const Case toCp932[] = {
      {"text", "A\xE3\x81\x82", "A\x82\xA0"},
      {"a character beyond the table", "A\xF0\x9F\x98\x80", std::nullopt},
      {"a cut UTF-8 character", "A\xE3\x81", std::nullopt},
      {"a character with no form", "\xC3\xA9", std::nullopt},
  };
  for (const Case& c : toCp932) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cp932FromUtf8Exactly(c.bytes), c.utf8);
    EXPECT_EQ(cp932FromUtf8(c.bytes).find('?') == std::string::npos, c.utf8.has_value());
  }
}

}  // namespace
}  // namespace rk
