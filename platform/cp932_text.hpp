// Shift-JIS (code page 932) texts made readable: for traces and the text of
// pages; and the machine's UTF-8 texts made showable in the game's boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rk {

// The one code page 932 conversion of the program, its tools included, with
// the tables generated from glibc iconv's CP932 (cp932_table.hpp). What it
// cannot convert is the same unit in every form: a byte or a lead and trail
// pair that stands for no character; a UTF-8 character that has no code page
// 932 form, or a stretch of bytes that is not UTF-8 (a lead byte with the
// continuation bytes that follow it).

// For showing: each such unit becomes U+FFFD, so the result is always valid UTF-8.
std::string utf8FromCp932(const std::string& bytes);

// The other way, for texts of the machine (a folder's name, a system error)
// that a message box shows: each such unit becomes '?'.
std::string cp932FromUtf8(const std::string& utf8);

// For texts that must convert whole (script sources, the engine's own
// texts): nothing when any unit cannot be converted.
std::optional<std::string> utf8FromCp932Exactly(std::string_view bytes);
std::optional<std::string> cp932FromUtf8Exactly(std::string_view utf8);

}  // namespace rk
