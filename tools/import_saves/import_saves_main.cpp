// rinkaden-import-saves FILE [--force] [--store DIR]
//
// Brings the save slots that the Windows program kept in the registry into
// this machine's store: from a registry editor export or Wine's user.reg.
// Exit status: 0 when every slot found was imported, 1 when something was
// refused, left out or could not be written, 2 on a usage error.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/regular_file.hpp"
#include "platform/settings_store.hpp"
#include "tools/import_saves/registry_export.hpp"
#include "tools/import_saves/slot_import.hpp"

namespace {

constexpr const char* kUsage =
    "usage: rinkaden-import-saves FILE [--force] [--store DIR]\n"
    "  FILE         a registry editor export (.reg) or Wine's user.reg\n"
    "  --force      replace slots that already hold a save\n"
    "  --store DIR  the folder that holds the store (default: $XDG_DATA_HOME or ~/.local/share)\n";
constexpr const char* kRegistryKey = "Software\\vask\\Rinkaden";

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
      // Empty would mean the player's own store, which --store is there to avoid.
      if (arguments.store.empty()) return false;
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

  const rk::registry::ImportOutcome outcome =
      rk::registry::importSlots(found, *key, arguments.force, std::cout, std::cerr);
  // Values that are not slots are only warned about, unless nothing else came.
  const bool onlyLeftOut = outcome.imported == 0 && !outcome.refused && outcome.leftOut > 0;
  if (onlyLeftOut)
    std::cerr << "rinkaden-import-saves: no value data1 to data7 under the key: nothing imported\n";
  else if (outcome.imported == 0 && !outcome.refused)
    std::cout << "no saves under the key: nothing to import\n";
  std::cout << outcome.imported << " slot" << (outcome.imported == 1 ? "" : "s") << " imported into " << root
            << "/vask/Rinkaden\n";
  return outcome.refused || onlyLeftOut ? 1 : 0;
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
