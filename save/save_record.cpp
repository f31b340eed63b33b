#include "save/save_record.hpp"

#include <algorithm>
#include <cstring>

#include "engine/context.hpp"

namespace rk {
namespace {

void putInt32s(uint8_t* out, const int32_t (&values)[kFlagCount]) {
  for (int32_t value : values) {
    const uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) *out++ = uint8_t(bits >> shift);
  }
}

void getInt32s(const uint8_t* in, int32_t (&values)[kFlagCount]) {
  for (int32_t& value : values) {
    value = int32_t(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
                    uint32_t(in[3]) << 24);
    in += 4;
  }
}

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
  if (stored.size() > kSaveRecordSize) return false;
  // The live fields with the stored bytes over their start, checked whole
  // before any of it reaches the context.
  SaveRecord merged = makeSaveRecord(context);
  std::copy(stored.begin(), stored.end(), merged.begin());
  if (!holdsNul(merged.data() + kSaveScenarioNameOffset) || !holdsNul(merged.data() + kSaveMusicNameOffset))
    return false;
  getInt32s(merged.data() + kSaveFlagsOffset, context.flags);
  getInt32s(merged.data() + kSaveEventSeenOffset, context.eventSeen);
  std::memcpy(context.scenarioName, merged.data() + kSaveScenarioNameOffset, kNameFieldSize);
  std::memcpy(context.musicName, merged.data() + kSaveMusicNameOffset, kNameFieldSize);
  return true;
}

}  // namespace rk
