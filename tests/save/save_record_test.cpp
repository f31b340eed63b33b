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

TEST(SaveRecord, ShorterRecordReplacesOnlyItsFirstBytes) {
  struct Case {
    size_t length;
    int32_t flag0, flag255, event0;
    const char* scenario;
  };
  const Case cases[] = {
      {0, 5, 6, 1, "seen0snr"},                   // nothing replaced
      {4, 0x12345678, 6, 1, "seen0snr"},          // the first flag only
      {1024, 0x12345678, -2, 1, "seen0snr"},      // all flags
      {2053, 0x12345678, -2, 0, "seen3snr"},      // "seen3" over the start of the old name
  };
  for (const Case& c : cases) {
    EngineContext context;
    context.flags[0] = 5;
    context.flags[255] = 6;
    context.eventSeen[0] = 1;
    storeNameField(context.scenarioName, "seen0snr");
    storeNameField(context.musicName, "old.wav");
    const SaveRecord record = handMadeRecord();
    EXPECT_TRUE(readSaveRecord(std::span(record.data(), c.length), context)) << c.length;
    EXPECT_EQ(context.flags[0], c.flag0) << c.length;
    EXPECT_EQ(context.flags[255], c.flag255) << c.length;
    EXPECT_EQ(context.eventSeen[0], c.event0) << c.length;
    EXPECT_EQ(readNameField(context.scenarioName), c.scenario) << c.length;
    EXPECT_EQ(readNameField(context.musicName), "old.wav") << c.length;
  }
}

TEST(SaveRecord, LongerRecordOrNameWithoutNulChangesNothing) {
  std::vector<std::vector<uint8_t>> bad;
  const SaveRecord good = handMadeRecord();
  std::vector<uint8_t> longer(good.begin(), good.end());
  longer.push_back(0);
  bad.push_back(longer);
  for (size_t field : {kSaveScenarioNameOffset, kSaveMusicNameOffset}) {
    std::vector<uint8_t> noNul(good.begin(), good.end());
    std::memset(&noNul[field], 'a', kNameFieldSize);
    bad.push_back(noNul);
  }
  // Short, but its scenario name runs to the end of the field with no NUL.
  std::vector<uint8_t> shortNoNul(good.begin(), good.begin() + 2068);
  std::memset(&shortNoNul[2048], 'b', kNameFieldSize);
  bad.push_back(shortNoNul);

  for (const auto& record : bad) {
    EngineContext context;
    context.flags[0] = 9;
    storeNameField(context.scenarioName, "seen0.snr");
    EXPECT_FALSE(readSaveRecord(record, context)) << record.size();
    EXPECT_EQ(context.flags[0], 9);
    EXPECT_EQ(readNameField(context.scenarioName), "seen0.snr");
    EXPECT_EQ(readNameField(context.musicName), "");
  }
}

}  // namespace
}  // namespace rk
