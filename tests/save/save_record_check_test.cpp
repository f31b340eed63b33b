/*
 * Tests checkSaveRecord, which looks at a save record's bytes and reports a fault, the name field
 * it concerns and the offending name, or None when the record can load. record builds a record of
 * kSaveRecordSize bytes with the scenario and music names written into their fields. The test runs
 * with a temporary story folder as the current directory, so scenario names are looked up inside
 * it; ScenarioLookup::NameOnly skips that lookup but keeps the checks on the names themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/context.hpp"
#include "save/save_record.hpp"
#include "save/save_record_check.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

using test::ScopedCurrentDir;
using test::TempDir;

std::vector<uint8_t> record(const char* scenario, const char* music = "bgm\\01.wav") {
  // Every byte not cleared below stays 0x7f, so a field that was not cleared holds no NUL.
  std::vector<uint8_t> bytes(kSaveRecordSize, 0x7f);
  std::memset(&bytes[kSaveScenarioNameOffset], 0, 2 * kNameFieldSize);
  std::memcpy(&bytes[kSaveScenarioNameOffset], scenario, std::strlen(scenario));
  std::memcpy(&bytes[kSaveMusicNameOffset], music, std::strlen(music));
  return bytes;
}

std::vector<uint8_t> withoutNul(std::vector<uint8_t> bytes, size_t field) {
  // The whole field becomes 'a', leaving no NUL anywhere inside it.
  std::memset(&bytes[field], 'a', kNameFieldSize);
  return bytes;
}

TEST(SaveRecordCheck, SaysWhatKeepsARecordFromLoading) {
  TempDir story;
  story.write("seen2.snr", std::string("\x1a"));
  story.write("scene/seen3.snr", std::string("\x1a"));
  std::filesystem::create_directory(story.path() / "seen4.snr");  // a folder, not a scenario
  // The current directory is the story folder until inStory goes out of scope.
  ScopedCurrentDir inStory(story.path());

  using F = SaveRecordFault;
  using N = SaveRecordName;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    F fault;
    N field;
    std::string name;
  };
  const std::vector<uint8_t> good = record("seen2.snr");
  const Case cases[] = {
      {"loads", good, F::None, N::Scenario, ""},
      {"found without regard to case, in a folder", record("SCENE\\SEEN3.SNR"), F::None, N::Scenario, ""},
      {"no music", record("seen2.snr", ""), F::None, N::Scenario, ""},
      {"empty", {}, F::WrongSize, N::Scenario, ""},
      {"100 bytes", std::vector<uint8_t>(100, 0x7f), F::WrongSize, N::Scenario, ""},
      {"one byte short", {good.begin(), good.end() - 1}, F::WrongSize, N::Scenario, ""},
      {"scenario name without NUL", withoutNul(good, kSaveScenarioNameOffset), F::NameNotEnded, N::Scenario, ""},
      {"music name without NUL", withoutNul(good, kSaveMusicNameOffset), F::NameNotEnded, N::Music, ""},
      {"zeroed", std::vector<uint8_t>(kSaveRecordSize, 0), F::NoScenarioName, N::Scenario, ""},
      {"absolute scenario", record("/tmp/seen2.snr"), F::NameOutsideStory, N::Scenario, "/tmp/seen2.snr"},
      {"scenario above the story", record("..\\seen2.snr"), F::NameOutsideStory, N::Scenario, "..\\seen2.snr"},
      {"music above the story", record("seen2.snr", "bgm/../../a.wav"), F::NameOutsideStory, N::Music, "bgm/../../a.wav"},
      {"scenario not there", record("seen9.snr"), F::ScenarioMissing, N::Scenario, "seen9.snr"},
      {"scenario is a folder", record("seen4.snr"), F::ScenarioMissing, N::Scenario, "seen4.snr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SaveRecordCheck check = checkSaveRecord(c.bytes);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.ok(), c.fault == F::None);
    // The size is reported for every record, including those of the wrong size.
    EXPECT_EQ(check.size, c.bytes.size());
    // The field is compared only when a name was at fault; a size fault concerns no field.
    if (c.fault != F::None && c.fault != F::WrongSize) {
      EXPECT_EQ(check.field, c.field);
    }
    EXPECT_EQ(check.name, c.name);
  }

  // A program without the story checks all but the scenario file.
  EXPECT_TRUE(checkSaveRecord(record("seen9.snr"), ScenarioLookup::NameOnly).ok());
  EXPECT_EQ(checkSaveRecord(record("..\\seen9.snr"), ScenarioLookup::NameOnly).fault, F::NameOutsideStory);
}

}  // namespace
}  // namespace rk
