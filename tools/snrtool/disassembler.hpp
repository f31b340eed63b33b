// Scenario bytes to a readable script that assembles to the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace rk::snr {

std::string disassemble(std::string_view scenario);

}  // namespace rk::snr
