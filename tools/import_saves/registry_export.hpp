// Reading the save slots out of a registry file: a text export of the Windows
// registry editor ("Windows Registry Editor Version 5.00" in UTF-16 with a
// byte-order mark, or without one when another tool has copied it, or
// "REGEDIT4" in ANSI) or Wine's own user.reg.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace rk::registry {

struct RegistryValue {
  std::vector<uint8_t> bytes;
  std::string problem;  // why the value cannot be used; empty when it can
  int line = 0;         // where it began
};

struct RegistryKeyValues {
  bool keyFound = false;
  bool wineFormat = false;
  // Value names in lower case ("data1"), each the last one the file gave.
  std::map<std::string, RegistryValue> values;
  std::vector<std::string> warnings;  // lines that could not be read
};

// The values of one key. keyPath is the key below HKEY_CURRENT_USER
// ("Software\vask\Rinkaden"); names are compared without regard to case.
RegistryKeyValues readRegistryKey(std::span<const uint8_t> file, const std::string& keyPath);

}  // namespace rk::registry
