/*
 * Decides whether a stored record can be loaded and returns the first fault it finds, together
 * with the record's size and, for a name fault, which name it is and its text. The checks run from
 * cheapest to dearest: size, then a NUL in each name field, then the names' content, and last,
 * under ScenarioLookup::Open, a real open of the scenario file with the scenario size limit. It
 * only reads the bytes and writes into no context, so both the game and an importer can call it.
 */
#include "save/save_record_check.hpp"

#include <cstring>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "save/save_record.hpp"

namespace rk {
namespace {

// Fills in the fault on a copy of check, so the size already recorded stays in the answer.
SaveRecordCheck fault(SaveRecordCheck check, SaveRecordFault what, SaveRecordName field,
                      std::string name = {}) {
  check.fault = what;
  check.field = field;
  check.name = std::move(name);
  return check;
}

}  // namespace

SaveRecordCheck checkSaveRecord(std::span<const uint8_t> stored, ScenarioLookup lookup) {
  SaveRecordCheck check;
  check.size = stored.size();
  if (stored.size() != kSaveRecordSize)
    return fault(check, SaveRecordFault::WrongSize, SaveRecordName::Scenario);

  const uint8_t* scenarioField = stored.data() + kSaveScenarioNameOffset;
  const uint8_t* musicField = stored.data() + kSaveMusicNameOffset;
  // The NUL checks run before readNameField below, so both names it reads end inside their fields.
  if (!std::memchr(scenarioField, 0, kNameFieldSize))
    return fault(check, SaveRecordFault::NameNotEnded, SaveRecordName::Scenario);
  if (!std::memchr(musicField, 0, kNameFieldSize))
    return fault(check, SaveRecordFault::NameNotEnded, SaveRecordName::Music);

  const std::string scenario = readNameField(scenarioField, kNameFieldSize);
  const std::string music = readNameField(musicField, kNameFieldSize);
  if (scenario.empty()) return fault(check, SaveRecordFault::NoScenarioName, SaveRecordName::Scenario);
  if (!isNameInsideStory(scenario))
    return fault(check, SaveRecordFault::NameOutsideStory, SaveRecordName::Scenario, scenario);
  // No music is an empty name; any other must stay inside the story too.
  if (!music.empty() && !isNameInsideStory(music))
    return fault(check, SaveRecordFault::NameOutsideStory, SaveRecordName::Music, music);

  if (lookup == ScenarioLookup::Open) {
    InputFile file;
    // The file is opened the way the load will open it and is closed again when file goes out of
    // scope.
    if (!file.open(scenario, kScenarioFileLimit))
      return fault(check, SaveRecordFault::ScenarioMissing, SaveRecordName::Scenario, scenario);
  }
  return check;
}

}  // namespace rk
