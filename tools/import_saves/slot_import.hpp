// Which values of the registry key are save slots, and whether each may go
// into the store: the record is checked as the game checks a slot before it
// loads it, and a slot that already holds something is never replaced
// without --force.
#pragma once

#include <ostream>

#include "platform/settings_store.hpp"
#include "tools/import_saves/registry_export.hpp"

namespace rk::registry {

struct ImportOutcome {
  int imported = 0;
  bool refused = false;  // a slot was not imported
  int leftOut = 0;       // values of the key that are not slots
};

// Writes data1 to data7 into the key; says what it did on `out` and what it
// refused or left out on `problems`.
ImportOutcome importSlots(const RegistryKeyValues& found, SettingsKey& key, bool force,
                          std::ostream& out, std::ostream& problems);

}  // namespace rk::registry
