// rinkaden-import-saves FILE [--force] [--store DIR]
//
// Brings the save slots that the Windows program kept in the registry into
// this machine's store: from a registry editor export or Wine's user.reg.
// Exit status: 0 when every slot found was imported, 1 when something was
// refused or could not be written, 2 on a usage error.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/regular_file.hpp"
#include "platform/settings_store.hpp"
#include "tools/import_saves/registry_export.hpp"

namespace {

constexpr const char* kUsage =
    "usage: rinkaden-import-saves FILE [--force] [--store DIR]\n"
    "  FILE         a registry editor export (.reg) or Wine's user.reg\n"
    "  --force      replace slots that already hold a save\n"
    "  --store DIR  the folder that holds the store (default: $XDG_DATA_HOME or ~/.local/share)\n";
constexpr const char* kRegistryKey = "Software\\vask\\Rinkaden";
constexpr size_t kSlotSize = 2088;
constexpr int kSlotCount = 7;

struct Arguments {
  std::string file;
  std::string store;
  bool force = false;
};

bool parseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--force") {
      arguments.force = true;
    } else if (word == "--store" && i + 1 < argc) {
      arguments.store = argv[++i];
    } else if (word == "--help" || word == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (word.rfind("--", 0) == 0 || !arguments.file.empty()) {
      return false;
    } else {
      arguments.file = word;
    }
  }
  return !arguments.file.empty();
}

int run(const Arguments& arguments) {
  std::string bytes, problem;
  if (!rk::readRegularFile(arguments.file, rk::kRegistryExportLimit, bytes, problem)) {
    std::cerr << "rinkaden-import-saves: " << arguments.file << ": " << problem << "\n";
    return 1;
  }
  const std::vector<uint8_t> file(bytes.begin(), bytes.end());
  const rk::registry::RegistryKeyValues found = rk::registry::readRegistryKey(file, kRegistryKey);
  for (const std::string& warning : found.warnings)
    std::cerr << arguments.file << ": " << warning << " (skipped)\n";
  if (!found.keyFound) {
    std::cerr << "rinkaden-import-saves: " << arguments.file << " has no key "
              << (found.wineFormat ? "" : "HKEY_CURRENT_USER\\") << kRegistryKey << "\n";
    return 1;
  }

  const std::string root = arguments.store.empty() ? rk::defaultSettingsRoot() : arguments.store;
  auto store = rk::makeFolderSettingsStore(root);
  rk::StoreResult result;
  auto key = store->createKey("software\\vask\\Rinkaden", &result);
  if (!key) {
    std::cerr << "rinkaden-import-saves: " << result.error << "\n";
    return 1;
  }

  int imported = 0;
  bool refused = false;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string name = "data" + std::to_string(slot);
    const auto value = found.values.find(name);
    if (value == found.values.end()) continue;
    const rk::registry::RegistryValue& data = value->second;
    auto refuse = [&](const std::string& why) {
      std::cerr << name << " (line " << data.line << "): " << why << ", not imported\n";
      refused = true;
    };
    if (!data.problem.empty()) {
      refuse(data.problem);
      continue;
    }
    if (data.bytes.size() != kSlotSize) {
      refuse(std::to_string(data.bytes.size()) + " bytes where a save holds " + std::to_string(kSlotSize));
      continue;
    }
    if (!arguments.force) {
      uint8_t probe[1];
      const rk::StoreStatus existing = key->queryValue(name, probe).status;
      if (existing != rk::StoreStatus::NotFound) {
        refuse("slot " + std::to_string(slot) + " already holds a save (--force replaces it)");
        continue;
      }
    }
    result = key->setValue(name, data.bytes);
    if (!result.ok()) {
      refuse(result.error);
      continue;
    }
    std::cout << name << ": imported into slot " << slot << " (" << data.bytes.size() << " bytes)\n";
    ++imported;
  }
  if (imported == 0 && !refused) std::cout << "no saves under the key: nothing to import\n";
  std::cout << imported << " slot" << (imported == 1 ? "" : "s") << " imported into " << root
            << "/vask/Rinkaden\n";
  return refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parseArguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    return run(arguments);
  } catch (const std::exception& e) {
    std::cerr << "rinkaden-import-saves: " << arguments.file << ": " << e.what() << "\n";
    return 1;
  }
}
