// Conversion between UTF-8 (script sources) and code page 932 (scenario
// bytes), through the program's one conversion (platform/cp932_text.hpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rk::snr {

// The code page 932 bytes of a UTF-8 text; nullopt when a character has no
// code page 932 form or the UTF-8 is malformed.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// The UTF-8 form of one code page 932 character (one or two bytes), but only
// when converting it back gives the same bytes: several codes share one
// character, and those must stay raw bytes for a byte-exact round trip.
std::optional<std::string> cp932CharToUtf8(std::string_view character);

}  // namespace rk::snr
