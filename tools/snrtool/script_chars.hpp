// How scenario bytes are written in a script: characters that convert to
// UTF-8 and back unchanged are written as themselves, everything else as
// \xHH escapes, so that assembling the script gives the same bytes again.
#pragma once

#include <string>
#include <string_view>

namespace rk::snr {

// Appends one character (one byte, or a lead byte and its trail byte) as it
// stands in a script: itself when it is printable and survives the round
// trip, else one \xHH escape per byte. The backslash is always "\\"; other
// characters that mean something where the caller writes are the caller's.
void appendScriptChar(std::string& out, std::string_view character);

// A name or option string in double quotes, with \" \\ \0 and \xHH escapes.
std::string quoteBytes(std::string_view bytes);

// The length of the character that starts at offset: 2 for a lead byte that
// has its trail byte, else 1.
size_t characterLength(std::string_view bytes, size_t offset);

}  // namespace rk::snr
