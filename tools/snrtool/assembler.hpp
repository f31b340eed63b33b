// A readable script (UTF-8) to scenario bytes. The script format is described
// in tools/snrtool/README.md.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/snrtool/source_map.hpp"

namespace rk::snr {

// A mistake in a script; the message names the source and the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError on the first mistake. sourceName is used in messages.
std::string assemble(std::string_view script, const std::string& sourceName);

struct AssembledScript {
  std::string bytes;
  SourceMap lines;  // the script line of each byte
};

// As assemble, and keeps the script line of every byte.
AssembledScript assembleWithLines(std::string_view script, const std::string& sourceName);

}  // namespace rk::snr
