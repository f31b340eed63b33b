/*
 * Tests the flag commands FlagSet, FlagRandom and FlagCheck, plus a jump to another scenario file.
 * Each case loads a short Scenario into a fresh EngineHarness and checks context.flags, the return
 * of run (1 for a normal end, 0 when the interpreter stopped) and the message boxes shown.
 * FlagRandom's cases set the platform's start tick through HeadlessOptions, since the draw depends
 * on it.
 */
#include <gtest/gtest.h>

#include "resources/messages.hpp"
#include "tests/support/engine_harness.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

// start is written into flag 255, the highest number in the table, before the command runs.
struct FlagSetCase {
  int32_t start;
  char op;
  int32_t value;
  int32_t expected;
  const char* message;  // nullptr: none
};

// Addition wraps, so INT32_MAX + 1 gives INT32_MIN; the unknown '*' leaves the 3 unchanged and
// shows kMsgFlagSetDefault, yet the run still ends normally.
TEST(FlagSet, OperatorsWrapAndUnknownOperatorLeavesTheFlag) {
  const FlagSetCase cases[] = {
      {3, '-', 5, -2, nullptr},
      {3, '+', 4, 7, nullptr},
      {3, '=', -9, -9, nullptr},
      {INT32_MAX, '+', 1, INT32_MIN, nullptr},
      {3, '*', 4, 3, kMsgFlagSetDefault},
  };
  for (const FlagSetCase& c : cases) {
    EngineHarness engine;
    engine.context.flags[255] = c.start;
    engine.load(Scenario().flagSet(255, c.op, c.value).end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.context.flags[255], c.expected) << c.op;
    EXPECT_EQ(engine.messageTexts(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// FlagSet with 256 or -1 and FlagRandom with 256 or INT32_MIN each stop the run with exactly one
// message.
TEST(FlagCommands, NumbersOutsideTheTableStopOrAreIgnored) {
  const std::pair<Scenario, const char*> stopping[] = {
      {Scenario().flagSet(256, '=', 1).end(), kMsgFlagSetOverflow},
      {Scenario().flagSet(-1, '=', 1).end(), kMsgFlagSetOverflow},
      {Scenario().flagRandom(256, 0, 6).end(), kMsgFlagRandomOverflow},
      {Scenario().flagRandom(INT32_MIN, 0, 6).end(), kMsgFlagRandomOverflow},
  };
  for (const auto& [script, message] : stopping) {
    EngineHarness engine;
    engine.load(script);
    EXPECT_EQ(engine.run(), 0);
    EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{message});
  }
  // A check of a flag outside the table compares nothing and does not jump.
  EngineHarness engine;
  engine.load(Scenario().flagCheck(-3, '=', 0, "L9").flagCheck(1000, '=', 0, "L9").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_TRUE(engine.platform().messageBoxes().empty());
}

// The draw is the first number of the classic C library generator seeded
// with the tick: 38 for seed 0 and 41 for seed 1 are its well-known values.
TEST(FlagRandom, DrawIsTheFirstNumberSeededWithTheTick) {
  struct Case {
    uint32_t tick;
    int32_t base, range, expected;
  };
  // The results fit base + draw % range with C remainder signs: tick 1 draws 41, so base 1 and
  // range 6 give 1 + 5 = 6, base 10 and range -4 give 10 + 1 = 11, and a range of 0 gives the base
  // with no division.
  const Case cases[] = {
      {0, 0, 100, 38},        {1, 0, 100, 41},  {1, 1, 6, 6},    {1, 10, -4, 11},
      {1, 7, 0, 7},           {1, 0, 1, 0},     {123456, 0, 32768, 9977},
      {0xFFFFFFFFu, 5, 1000, 40},
  };
  for (const Case& c : cases) {
    HeadlessOptions options;
    options.startTick = c.tick;
    EngineHarness engine(options);
    // Two draws in the same millisecond are equal.
    engine.load(Scenario().flagRandom(0, c.base, c.range).flagRandom(1, c.base, c.range).end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.context.flags[0], c.expected) << c.tick << " " << c.base << " " << c.range;
    EXPECT_EQ(engine.context.flags[1], c.expected) << c.tick << " " << c.base << " " << c.range;
  }
}

// Flag 4 starts at 0, and a jump to L1 skips the FlagSet of flag 9. For example '<' 1 jumps and
// '<' -1 does not; the unknown '!' both jumps and shows one box.
TEST(FlagCheck, ComparisonsAndTheUnknownOperatorJump) {
  struct Case {
    char op;
    int32_t value;
    bool jumps;
    bool message;
  };
  const Case cases[] = {{'>', 0, false, false}, {'=', 0, true, false}, {'<', 1, true, false},
                        {'<', -1, false, false}, {'!', 0, true, true}};
  for (const Case& c : cases) {
    EngineHarness engine;
    engine.load(Scenario().flagCheck(4, c.op, c.value, "L1").flagSet(9, '=', 1).label(1).end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.context.flags[9], c.jumps ? 0 : 1) << c.op;
    EXPECT_EQ(engine.platform().messageBoxes().size(), c.message ? 1u : 0u) << c.op;
  }
}

TEST(FlagCheck, DotTargetIsANoOpEvenWhenTheComparisonHolds) {
  EngineHarness engine;
  engine.load(Scenario().flagCheck(0, '=', 0, ".").flagSet(1, '=', 1).end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.context.flags[1], 1);
}

// The 41 set before the jump reaches seen1.snr, whose '+' 1 makes 42.
TEST(Flags, SurviveAJumpToAnotherFile) {
  EngineHarness engine;
  engine.dir().write("seen1.snr", Scenario().flagSet(1, '+', 1).end().bytes());
  engine.load(Scenario().flagSet(1, '=', 41).jump("seen1.snr").end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.context.flags[1], 42);
}

}  // namespace
}  // namespace rk
