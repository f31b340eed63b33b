#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "save/save_record.hpp"

namespace rk {
namespace {

// A record written out by hand at the documented offsets.
SaveRecord handMadeRecord() {
  SaveRecord record{};
  const uint8_t flag0[] = {0x78, 0x56, 0x34, 0x12};        // flags[0] = 0x12345678
  const uint8_t flag255[] = {0xFE, 0xFF, 0xFF, 0xFF};      // flags[255] = -2
  std::memcpy(&record[0], flag0, 4);
  std::memcpy(&record[1020], flag255, 4);
  record[1024 + 4 * 7] = 1;                                // eventSeen[7] = 1
  record[2044] = 0x01;                                     // eventSeen[255] = 1
  std::memcpy(&record[2048], "seen3.snr", 10);
  std::memcpy(&record[2068], "bgm\\Song02.wav", 15);
  record[2087] = 0x77;  // after the NUL: no meaning
  return record;
}

TEST(SaveRecord, FieldsLieAtTheirOffsetsLittleEndian) {
  EngineContext context;
  ASSERT_TRUE(readSaveRecord(handMadeRecord(), context));
  EXPECT_EQ(context.flags[0], 0x12345678);
  EXPECT_EQ(context.flags[255], -2);
  EXPECT_EQ(context.flags[1], 0);
  EXPECT_EQ(context.eventSeen[7], 1);
  EXPECT_EQ(context.eventSeen[255], 1);
  EXPECT_EQ(readNameField(context.scenarioName), "seen3.snr");
  EXPECT_EQ(readNameField(context.musicName), "bgm\\Song02.wav");

  // And back: the same bytes, the bytes after the NULs included.
  EXPECT_EQ(makeSaveRecord(context), handMadeRecord());
}

// Only a whole record with both names ended reaches the story fields; any
// other leaves them exactly as they were.
TEST(SaveRecord, AnythingButAWholeRecordChangesNothing) {
  const SaveRecord good = handMadeRecord();
  auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(length)); };
  std::vector<uint8_t> longer(good.begin(), good.end());
  longer.push_back(0);
  std::vector<uint8_t> scenarioNoNul(good.begin(), good.end());
  std::memset(&scenarioNoNul[kSaveScenarioNameOffset], 'a', kNameFieldSize);
  std::vector<uint8_t> musicNoNul(good.begin(), good.end());
  std::memset(&musicNoNul[kSaveMusicNameOffset], 'a', kNameFieldSize);

  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", cut(0)},
      {"one flag", cut(4)},
      {"into the scenario name", cut(2053)},
      {"one byte short", cut(2087)},
      {"one byte long", longer},
      {"scenario name without NUL", scenarioNoNul},
      {"music name without NUL", musicNoNul},
  };
  for (const auto& [what, record] : cases) {
    SCOPED_TRACE(what);
    EngineContext context;
    context.flags[0] = 9;
    context.eventSeen[7] = 1;
    storeNameField(context.scenarioName, "seen0.snr");
    storeNameField(context.musicName, "old.wav");
    const SaveRecord before = makeSaveRecord(context);
    EXPECT_FALSE(readSaveRecord(record, context));
    EXPECT_EQ(makeSaveRecord(context), before);
  }
}

}  // namespace
}  // namespace rk
