/*
 * Sorts the values read from the registry key into save slots and writes each usable one into the
 * settings key. Names other than data1 to data7 are reported on problems and counted as left out.
 * Then slots 1 to 7 are taken in order. A present value is refused when the reader marked a
 * problem, when the record fails the save record check, when the slot already holds something and
 * force is off, or when the store cannot write it. A refusal sets refused and moves on to the next
 * slot, so one bad slot never stops the others.
 */
#include "tools/import_saves/slot_import.hpp"

#include <string>
#include <vector>

#include "save/save_record.hpp"
#include "save/save_record_check.hpp"

namespace rk::registry {
namespace {

constexpr int kSlotCount = 7;

// The slot a value fills: 1 to 7 for "data1" to "data7" exactly, else 0.
int slotOf(const std::string& name) {
  // Names arrive lower-cased from the reader. For example, "data7" gives '7' < '8', so 7, while
  // "data0", "data8" and "data10" all give 0.
  if (name.size() != 5 || name.rfind("data", 0) != 0) return 0;
  const char digit = name[4];
  return digit >= '1' && digit < '1' + kSlotCount ? digit - '0' : 0;
}

// Any field other than Music is reported as the scenario name.
std::string nameOf(SaveRecordName field) { return field == SaveRecordName::Music ? "music" : "scenario"; }

// Why a record cannot be loaded, with the same reasons the game gives.
std::string whyNotLoadable(const SaveRecordCheck& check) {
  switch (check.fault) {
    case SaveRecordFault::None:
      break;
    case SaveRecordFault::WrongSize:
      return std::to_string(check.size) + " bytes where a save holds " + std::to_string(kSaveRecordSize);
    case SaveRecordFault::NameNotEnded:
      return "a damaged save: its " + nameOf(check.field) + " name does not end within its field";
    case SaveRecordFault::NoScenarioName:
      return "a damaged save: it names no scenario file";
    case SaveRecordFault::NameOutsideStory:
      return "its " + nameOf(check.field) + " name leaves the game's folder: " + check.name;
    case SaveRecordFault::ScenarioMissing:
      return "its scenario file cannot be opened: " + check.name;
  }
  return {};
}

// What the slot holds now, when that keeps it from being replaced; empty
// when it holds nothing.
std::string whatTheSlotHolds(SettingsKey& key, const std::string& name, int slot) {
  SaveRecord held{};
  const StoreResult result = key.queryValue(name, held);
  const std::string slotText = "slot " + std::to_string(slot);
  // TooLarge and Ok both mean something is stored, so both fall through to the size comparison
  // below.
  switch (result.status) {
    case StoreStatus::NotFound:
      return {};
    case StoreStatus::Failed:
      return slotText + " cannot be read (" + result.error + ")";
    case StoreStatus::TooLarge:
    case StoreStatus::Ok:
      break;
  }
  if (result.size == kSaveRecordSize) return slotText + " already holds a save (--force replaces it)";
  return slotText + " holds " + std::to_string(result.size) + " bytes where a save holds " +
         std::to_string(kSaveRecordSize) + " (--force replaces it)";
}

}  // namespace

ImportOutcome importSlots(const RegistryKeyValues& found, SettingsKey& key, bool force,
                          std::ostream& out, std::ostream& problems) {
  ImportOutcome outcome;
  for (const auto& [name, data] : found.values) {
    if (slotOf(name)) continue;
    problems << name << " (line " << data.line << "): not a save slot (data1 to data7), left out\n";
    ++outcome.leftOut;
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string name = "data" + std::to_string(slot);
    const auto value = found.values.find(name);
    if (value == found.values.end()) continue;
    const RegistryValue& data = value->second;
    // Refusing only reports and marks the outcome; each caller continues with the next slot
    // itself.
    auto refuse = [&](const std::string& why) {
      problems << name << " (line " << data.line << "): " << why << ", not imported\n";
      outcome.refused = true;
    };
    if (!data.problem.empty()) {
      refuse(data.problem);
      continue;
    }
    // The scenario file is the story's, which is not at hand here.
    const SaveRecordCheck check = checkSaveRecord(data.bytes, ScenarioLookup::NameOnly);
    if (!check.ok()) {
      refuse(whyNotLoadable(check));
      continue;
    }
    // With force the slot is not queried at all, so even a slot that cannot be read is
    // overwritten.
    if (!force) {
      const std::string held = whatTheSlotHolds(key, name, slot);
      if (!held.empty()) {
        refuse(held);
        continue;
      }
    }
    const StoreResult result = key.setValue(name, data.bytes);
    if (!result.ok()) {
      refuse(result.error);
      continue;
    }
    out << name << ": imported into slot " << slot << " (" << data.bytes.size() << " bytes)\n";
    ++outcome.imported;
  }
  return outcome;
}

}  // namespace rk::registry
