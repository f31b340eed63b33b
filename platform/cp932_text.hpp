// Shift-JIS (code page 932) texts made readable: for traces and the text of
// pages; and the machine's UTF-8 texts made showable in the game's boxes.
#pragma once

#include <string>

namespace rk {

// Converts with the tables generated from glibc iconv's CP932
// (cp932_table.hpp). Bytes that do not form a character become U+FFFD, so
// the result is always valid UTF-8.
std::string utf8FromCp932(const std::string& bytes);

// The other way, for texts of the machine (a folder's name, a system error)
// that a message box shows: what has no code page 932 form, or is not
// UTF-8, becomes '?'.
std::string cp932FromUtf8(const std::string& utf8);

}  // namespace rk
