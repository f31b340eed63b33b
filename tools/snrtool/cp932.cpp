/*
 * Both directions call the platform's exact conversions; cp932CharToUtf8 also refuses an empty
 * result and converts back to compare bytes.
 */
#include "tools/snrtool/cp932.hpp"

#include "platform/cp932_text.hpp"

namespace rk::snr {

std::optional<std::string> utf8ToCp932(std::string_view utf8) { return cp932FromUtf8Exactly(utf8); }

std::optional<std::string> cp932CharToUtf8(std::string_view character) {
  std::optional<std::string> utf8 = utf8FromCp932Exactly(character);
  if (!utf8 || utf8->empty()) return std::nullopt;
  std::optional<std::string> back = utf8ToCp932(*utf8);
  if (!back || *back != character) return std::nullopt;
  return utf8;
}

}  // namespace rk::snr
