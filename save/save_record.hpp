// The save record: the story fields of the context as one 2,088-byte value,
// little-endian, laid out field by field (never by copying the context):
//
//   offset    0  flags        256 x int32
//   offset 1024  eventSeen    256 x int32
//   offset 2048  scenarioName 20 bytes, NUL-terminated
//   offset 2068  musicName    20 bytes, NUL-terminated
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rk {

struct EngineContext;

constexpr size_t kSaveRecordSize = 2088;
constexpr size_t kSaveFlagsOffset = 0;
constexpr size_t kSaveEventSeenOffset = 1024;
constexpr size_t kSaveScenarioNameOffset = 2048;
constexpr size_t kSaveMusicNameOffset = 2068;

using SaveRecord = std::array<uint8_t, kSaveRecordSize>;

SaveRecord makeSaveRecord(const EngineContext& context);

// Reads a stored record into the story fields. Returns false, and changes
// nothing, unless the record is exactly kSaveRecordSize bytes and both name
// fields hold a NUL. (checkSaveRecord says whether it can be loaded.)
bool readSaveRecord(std::span<const uint8_t> stored, EngineContext& context);

}  // namespace rk
