/*
 * Converts the context's story fields to and from the fixed save record, writing each value at its
 * own offset with an explicit little-endian conversion so the record does not depend on the
 * context's layout or the machine's byte order. makeSaveRecord writes them in one pass.
 * readSaveRecord checks the record's size and both name terminators before it copies anything, so
 * a record it refuses leaves the context as it was.
 */
#include "save/save_record.hpp"

#include <cstring>

#include "engine/context.hpp"
#include "platform/little_endian.hpp"

namespace rk {
namespace {

// Writes every element as four little-endian bytes, one after another: -1 becomes FF FF FF FF. out
// must have room for four bytes per element.
void putInt32s(uint8_t* out, const int32_t (&values)[kFlagCount]) {
  for (int32_t value : values) {
    writeLe32(out, uint32_t(value));
    out += 4;
  }
}

void getInt32s(const uint8_t* in, int32_t (&values)[kFlagCount]) {
  for (int32_t& value : values) {
    value = int32_t(readLe32(in));
    in += 4;
  }
}

// True when the name field ends inside its kNameFieldSize bytes.
bool holdsNul(const uint8_t* field) { return std::memchr(field, 0, kNameFieldSize) != nullptr; }

}  // namespace

SaveRecord makeSaveRecord(const EngineContext& context) {
  SaveRecord record{};
  putInt32s(record.data() + kSaveFlagsOffset, context.flags);
  putInt32s(record.data() + kSaveEventSeenOffset, context.eventSeen);
  std::memcpy(record.data() + kSaveScenarioNameOffset, context.scenarioName, kNameFieldSize);
  std::memcpy(record.data() + kSaveMusicNameOffset, context.musicName, kNameFieldSize);
  return record;
}

bool readSaveRecord(std::span<const uint8_t> stored, EngineContext& context) {
  // Both checks come before any copy, so a false return never changes the context in part.
  if (stored.size() != kSaveRecordSize) return false;
  if (!holdsNul(stored.data() + kSaveScenarioNameOffset) || !holdsNul(stored.data() + kSaveMusicNameOffset))
    return false;
  getInt32s(stored.data() + kSaveFlagsOffset, context.flags);
  getInt32s(stored.data() + kSaveEventSeenOffset, context.eventSeen);
  std::memcpy(context.scenarioName, stored.data() + kSaveScenarioNameOffset, kNameFieldSize);
  std::memcpy(context.musicName, stored.data() + kSaveMusicNameOffset, kNameFieldSize);
  return true;
}

}  // namespace rk
