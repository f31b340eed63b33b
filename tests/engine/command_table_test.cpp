#include <gtest/gtest.h>

#include <string>

#include "engine/command_table.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/scenario_state.hpp"
#include "tests/support/scenario_builder.hpp"

namespace rk {
namespace {

using test::Scenario;

// The block lengths are the scenario file format: stories on disk depend on them.
TEST(CommandTable, BlockLengthsAreTheFileFormats) {
  const int lengths[] = {16, 72, 0, 72, 76, 16, 72, 28, 4, 64, 0, 68,
                         0,  64, 4, 0,  64, kVariableBlock, 0, 12, 12, 76, 4};
  ASSERT_EQ(std::size(lengths), size_t(kCommandCount));
  for (int number = 0; number < kCommandCount; ++number) {
    SCOPED_TRACE(kCommandTable[number].name);
    EXPECT_EQ(kCommandTable[number].blockLength(), lengths[number]);
  }
  EXPECT_EQ(kCommandTable[*findCommand("BgShow")].fieldOffset(3), 72);
  EXPECT_EQ(kCommandTable[*findCommand("FlagCheck")].fieldOffset(3), 12);
}

ScenarioState stateOver(const Scenario& script) {
  ScenarioState state;
  state.scriptBuffer = script.bytes();
  state.scriptSize = state.scriptBuffer.size();
  state.cursor = 1;  // on the command number, after "@"
  return state;
}

TEST(CommandFields, ReadEachFieldByItsKindOnly) {
  ScenarioState state = stateOver(Scenario().flagCheck(-7, '>', 300, "L12").text("Z"));
  const CommandFields fields = CommandFields::take(state);
  EXPECT_EQ(state.cursor, 2u + 76u);
  EXPECT_EQ(state.byteAt(state.cursor), 'Z');
  EXPECT_EQ(fields.integer(0), -7);
  EXPECT_EQ(fields.integer(1), '>');
  EXPECT_EQ(fields.integer(2), 300);
  EXPECT_EQ(fields.name(3), "L12");
  // A field of another kind, or none at all, reads as nothing.
  EXPECT_EQ(fields.name(0), "");
  EXPECT_EQ(fields.integer(3), 0);
  EXPECT_EQ(fields.integer(4), 0);
  EXPECT_EQ(fields.name(4), "");
}

TEST(CommandFields, ABlockCutShortReadsNothingPastTheScript) {
  // BgShow's x, y and the first 10 bytes of the picture's name.
  const std::string full = Scenario().bgShow(3, 4, "back\\01.bmp", 2).str();
  ScenarioState state = stateOver(Scenario().text(full.substr(0, 2 + 8 + 10)));
  const CommandFields fields = CommandFields::take(state);
  EXPECT_EQ(state.cursor, 2u + 76u);  // stepped over as far as the block would reach
  EXPECT_EQ(fields.integer(0), 3);
  EXPECT_EQ(fields.integer(1), 4);
  EXPECT_EQ(fields.name(2), "");
  EXPECT_EQ(fields.integer(3), 0);
}

}  // namespace
}  // namespace rk
