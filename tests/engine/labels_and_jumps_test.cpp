/*
 * Tests how jumpTo resolves a target string against a loaded script. A target beginning with "."
 * leaves the cursor where it is, one beginning with upper-case "L" moves it to a label's position,
 * and any other text names a scenario file to load. Labels are scanned when a script is loaded, so
 * the LabelScan tests only load and then read labelDefined and labelPositions. Each test uses a
 * fresh EngineHarness. File jumps read files that the test first writes with dir().write. Failures
 * show up as return value 0 plus the texts of the message boxes the headless platform recorded.
 */
#include <gtest/gtest.h>

#include "resources/messages.hpp"
#include "tests/support/engine_harness.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

// A script with labels 0, 3 and 12; each label is followed by a distinct byte.
// Each definition takes 6 bytes ("@", 22, the number), so the labels stand at
// 6 ('a'), 13 ('b') and 20 ('c').
Scenario labelledScript() {
  // Traced: label 0 fills bytes 0 to 5, so 'a' is at 6; label 3 fills 7 to 12, so 'b' is at 13;
  // label 12 fills 14 to 19, so 'c' is at 20.
  return Scenario().label(0).text("a").label(3).text("b").label(12).text("c").end();
}

TEST(JumpTargets, LabelFormsAndNoJump) {
  struct Case {
    const char* target;
    size_t cursor;  // 1: no jump
    char next;
  };
  // A "." target never moves the cursor, whatever follows it. A bare "L" and "L 0" both reach
  // label 0, a plus sign is accepted, and text after the number (as in "L3xyz") is ignored. A next
  // of 0 means there is no byte to check.
  const Case cases[] = {
      {".", 1, 0},     {".anything", 1, 0}, {"L", 6, 'a'},    {"L0", 6, 'a'},
      {"L 0", 6, 'a'}, {"L+3", 13, 'b'},    {"L12", 20, 'c'}, {"L3xyz", 13, 'b'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EngineHarness engine;
    engine.load(labelledScript());
    // The cursor starts at 1, which is no label's position, so staying put is told apart from any
    // jump.
    engine.state.cursor = 1;
    EXPECT_EQ(jumpTo(engine.context, engine.state, c.target), 1);
    EXPECT_EQ(engine.state.cursor, c.cursor);
    if (c.next) {
      EXPECT_EQ(engine.state.byteAt(engine.state.cursor), uint8_t(c.next));
    }
    EXPECT_TRUE(engine.platform().messageBoxes().empty());
  }
}

// Label 7 is in range but never defined. 100 and -1 lie outside the table, whose highest usable
// index is 99 as the scan test below shows. The message ends with the number as parsed, sign
// included.
TEST(JumpTargets, UnknownOrOutOfRangeLabelStopsWithItsNumber) {
  const std::pair<const char*, std::string> cases[] = {
      {"L7", "7"}, {"L100", "100"}, {"L-1", "-1"}};
  for (const auto& [target, number] : cases) {
    SCOPED_TRACE(target);
    EngineHarness engine;
    engine.load(labelledScript());
    EXPECT_EQ(jumpTo(engine.context, engine.state, target), 0);
    EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{std::string(kMsgLabelUnknown) + number});
    for (const MessageBoxRecord& box : engine.platform().messageBoxes()) EXPECT_EQ(box.type, 0x10u);
  }
}

// Only upper-case "L" selects a label, so "l1" is looked up as a file and fails with the not-open
// message.
TEST(JumpTargets, LowerCaseLIsAFileName) {
  EngineHarness engine;
  engine.load(labelledScript());
  EXPECT_EQ(jumpTo(engine.context, engine.state, "l1"), 0);
  EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{std::string(kMsgSnrNotOpen) + "l1"});
}

// The second definition raises one message and changes nothing: label 5 still points at 6, just
// past the first definition.
TEST(LabelScan, DoubleDefinitionKeepsTheFirst) {
  EngineHarness engine;
  engine.load(Scenario().label(5).text("first").label(5).text("second").end());
  EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{kMsgLabelDefinedTwice});
  EXPECT_EQ(engine.state.labelPositions[5], 6u);
}

TEST(LabelScan, EndByteInsideAnEarlierBlockHidesLaterLabels) {
  EngineHarness engine;
  // The name field of the jump holds 0x1A: the scan stops there.
  engine.load(Scenario().jump(std::string("x\x1A", 2)).label(4).end());
  EXPECT_FALSE(engine.state.labelDefined[4]);
  EXPECT_EQ(jumpTo(engine.context, engine.state, "L4"), 0);
}

TEST(LabelScan, LeadByteInsideABlockSkipsTheNextByte) {
  EngineHarness engine;
  // A lead byte as the last byte of a name field swallows the "@" of the label.
  std::string name(63, 'a');
  name += '\x81';
  engine.load(Scenario().command(9).name(name).label(2).end());
  EXPECT_FALSE(engine.state.labelDefined[2]);
}

// Definitions of 100 and -5 are dropped, 99 is recorded, and the four raw bytes form a definition
// cut short by the end of data. None of these raises a message or moves the cursor.
TEST(LabelScan, OutOfRangeAndTruncatedDefinitionsTouchNothing) {
  EngineHarness engine;
  engine.load(Scenario().label(100).label(-5).label(99).raw({'@', 22, 1, 0}));
  EXPECT_TRUE(engine.state.labelDefined[99]);
  EXPECT_EQ(engine.state.cursor, 0u);
  EXPECT_TRUE(engine.platform().messageBoxes().empty());
}

// A file jump puts the cursor at 0 and forgets the old script's labels before scanning the new
// one. The text pen and the flags carry over unchanged.
TEST(FileJump, LoadsTheFileResetsLabelsAndKeepsThePen) {
  EngineHarness engine;
  engine.dir().write("next.snr", Scenario().text("x").label(1).end().bytes());
  engine.load(Scenario().label(7).end());
  engine.state.textCursorX = 40;
  engine.context.flags[3] = 9;
  ASSERT_EQ(jumpTo(engine.context, engine.state, "next.snr"), 1);
  EXPECT_EQ(engine.state.cursor, 0u);
  EXPECT_FALSE(engine.state.labelDefined[7]);
  EXPECT_TRUE(engine.state.labelDefined[1]);
  EXPECT_EQ(std::string(engine.context.scenarioName), "next.snr");
  EXPECT_EQ(engine.state.textCursorX, 40);
  EXPECT_EQ(engine.context.flags[3], 9);
}

// By the time the open fails the old script is already unloaded (size 0), but scenarioName still
// holds the old name.
TEST(FileJump, MissingFileStopsAndLeavesNoScript) {
  EngineHarness engine;
  engine.load(Scenario().text("abc").end());
  EXPECT_EQ(jumpTo(engine.context, engine.state, "gone.snr"), 0);
  EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{std::string(kMsgSnrNotOpen) + "gone.snr"});
  EXPECT_EQ(engine.state.scriptSize, 0u);
  EXPECT_EQ(std::string(engine.context.scenarioName), "seen0.snr");
}

// The length check comes before anything is unloaded, so the old script survives: "abc" is 3 bytes
// plus the one-byte end, giving 4.
TEST(FileJump, NameTooLongForTheSaveRecordIsRefusedAndTheScriptKept) {
  EngineHarness engine;
  const std::string longName = "a_scenario_name.snr1";  // 20 bytes
  engine.dir().write(longName, Scenario().end().bytes());
  engine.load(Scenario().text("abc").end());
  EXPECT_EQ(jumpTo(engine.context, engine.state, longName), 0);
  EXPECT_EQ(engine.messageTexts(), std::vector<std::string>{std::string(kMsgSnrNotOpen) + longName});
  EXPECT_EQ(engine.state.scriptSize, 4u);
  EXPECT_EQ(std::string(engine.context.scenarioName), "seen0.snr");
}

// The request differs from the stored path in letter case and separator, yet the file is found and
// its one-byte script is loaded.
TEST(FileJump, CaseAndBackslashesOfOldDataAreAccepted) {
  EngineHarness engine;
  engine.dir().write("DATA/SEEN1.SNR", Scenario().end().bytes());
  engine.load(Scenario().end());
  EXPECT_EQ(jumpTo(engine.context, engine.state, "data\\seen1.snr"), 1);
  EXPECT_EQ(engine.state.scriptSize, 1u);
}

}  // namespace
}  // namespace rk
