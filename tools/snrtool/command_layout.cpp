/*
 * Looks up field lists and script names in the engine's command table by command number.
 */
#include "tools/snrtool/command_layout.hpp"

namespace rk::snr {

std::span<const FieldSpec> commandFields(int number) {
  if (number < 0 || number >= kCommandCount) return {};
  return kCommandTable[number].fields();
}

std::string commandName(int number) { return "@" + std::string(kCommandTable[number].name); }

}  // namespace rk::snr
