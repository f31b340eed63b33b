// libFuzzer target: arbitrary bytes as a registry file (an export of the
// registry editor, UTF-16 or ANSI, or Wine's user.reg), searched for the key
// of the save slots.
#include <cstdint>
#include <span>

#include "tools/import_saves/registry_export.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto found = rk::registry::readRegistryKey(std::span(data, size), "Software\\vask\\Rinkaden");
  for (const auto& [name, value] : found.values)
    if (!value.problem.empty() && !value.bytes.empty()) __builtin_trap();  // refused values carry no bytes
  return 0;
}
