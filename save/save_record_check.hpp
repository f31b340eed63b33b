// Whether a stored save record can be loaded. The game asks before a slot
// reaches the story fields, so a bad slot never costs the game in play; the
// importer asks before a record reaches the store. Each caller words the
// answer for its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rk {

enum class SaveRecordFault {
  None,
  WrongSize,         // not exactly kSaveRecordSize bytes
  NameNotEnded,      // a name runs to the end of its field without a NUL
  NoScenarioName,    // the scenario name is empty
  NameOutsideStory,  // a name is absolute or climbs out with ".."
  ScenarioMissing,   // the scenario file does not open
};

enum class SaveRecordName { Scenario, Music };

struct SaveRecordCheck {
  SaveRecordFault fault = SaveRecordFault::None;
  size_t size = 0;                                   // the record's length
  SaveRecordName field = SaveRecordName::Scenario;   // the name at fault
  std::string name;                                  // its text, when it has one
  bool ok() const { return fault == SaveRecordFault::None; }
};

// Open: the scenario file must open in the story (the working directory), as
// the load will open it. NameOnly: for a program that has no story at hand.
enum class ScenarioLookup { Open, NameOnly };

SaveRecordCheck checkSaveRecord(std::span<const uint8_t> stored,
                                ScenarioLookup lookup = ScenarioLookup::Open);

}  // namespace rk
