#include "tools/snrtool/cp932.hpp"

#include <iconv.h>

namespace rk::snr {
namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // Flush any shift state, so a cut-off multi-byte sequence counts as an error.
  if (rc != size_t(-1)) rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == size_t(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> cp932CharToUtf8(std::string_view character) {
  std::optional<std::string> utf8 = convert("UTF-8", "CP932", character);
  if (!utf8 || utf8->empty()) return std::nullopt;
  std::optional<std::string> back = utf8ToCp932(*utf8);
  if (!back || *back != character) return std::nullopt;
  return utf8;
}

}  // namespace rk::snr
