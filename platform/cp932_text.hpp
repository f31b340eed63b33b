// Shift-JIS (code page 932) texts made readable: for traces and the text of pages.
#pragma once

#include <string>

namespace rk {

// Converts with glibc iconv's CP932 table. Bytes that do not form a character
// become U+FFFD, so the result is always valid UTF-8.
std::string utf8FromCp932(const std::string& bytes);

}  // namespace rk
