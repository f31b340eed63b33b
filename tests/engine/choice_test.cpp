/*
 * Tests the choice command by building a scenario with Scenario, running it in a fresh
 * EngineHarness and checking the headless platform's dialog records, the "choice" trace events and
 * the flags. Scripted input from choosing presses a button, and a test without input relies on the
 * harness ending the dialog by itself, since run still returns 1. The cases cover the dialog's
 * size, the jump taken per option, an empty option list and the cap on buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/messages.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/trace_events.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

// Only the parsed actions are kept; for example "choose 2\n" presses the second button of the open
// dialog.
EngineHarness::Options choosing(const char* input) {
  HeadlessOptions options;
  options.input = parseInputScript(input).actions;
  return options;
}

TEST(Choice, DialogSizeAndButtonsFollowTheOptions) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> options;
    int width, height;
  };
  // The expected sizes fit width = max(longest bytes, 8) x 10 + 6 and height = options x 26 + 25:
  // three options of 20 bytes give 206 x 103, and one 12-byte option gives 126 x 51.
  const Case cases[] = {
      // Longest text 20 bytes: client 200 x 78.
      {{{"12345678901234567890", "."}, {"b", "."}, {"c", "."}}, 206, 103},
      // Texts shorter than 8 bytes still give an 80-pixel client.
      {{{"yes", "."}, {"no", "."}}, 86, 77},
      // Six full-width characters count 12 bytes.
      {{{"\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9", "."}}, 126, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].first);
    EngineHarness engine;
    engine.load(Scenario().choice(c.options).end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.platform().dialogCaption(), kCaptionChoice);
    const auto& buttons = engine.platform().dialogButtons();
    EXPECT_EQ(buttons.size(), c.options.size());
    // The min keeps the loop inside both lists when the counts differ, so a size mismatch is
    // reported once by the check above.
    for (size_t i = 0; i < std::min(buttons.size(), c.options.size()); ++i) {
      EXPECT_EQ(buttons[i].text, c.options[i].first);
      EXPECT_EQ(buttons[i].id, 100 + i);
      EXPECT_EQ(buttons[i].y, int(26 * i));
      EXPECT_EQ(buttons[i].width, c.width - 5);
      EXPECT_EQ(buttons[i].height, 26);
    }
    const std::vector<nlohmann::json> dialogs = test::traceEvents(engine.traceText(), "choice");
    EXPECT_EQ(dialogs.size(), 1u);
    for (const nlohmann::json& dialog : dialogs) {
      EXPECT_EQ(dialog["width"], c.width);
      EXPECT_EQ(dialog["height"], c.height);
    }
  }
}

// Option one jumps to L1, sets flag 0 to 1 and skips to L9; option two lands on L2 and falls
// through to L9 with 2; option three's "." target falls through to the next command, which sets 3.
TEST(Choice, JumpsOnThePressedOptionsTarget) {
  const std::pair<const char*, int> cases[] = {{"choose 1\n", 1}, {"choose 2\n", 2}, {"choose 3\n", 3}};
  for (const auto& [input, chosen] : cases) {
    EngineHarness engine(choosing(input));
    engine.load(Scenario()
                    .choice({{"one", "L1"}, {"two", "L2"}, {"three", "."}})
                    .flagSet(0, '=', 3)
                    .jump("L9")
                    .label(1).flagSet(0, '=', 1).jump("L9")
                    .label(2).flagSet(0, '=', 2)
                    .label(9).end());
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(engine.context.flags[0], chosen);
    EXPECT_FALSE(engine.platform().dialogOpen());
  }
}

// Command 17 with no options shows a dialog with no buttons, so only the close box at 100 ms and
// its OK end the run, which returns 0.
TEST(Choice, EmptyListWaitsUntilTheGameQuits) {
  EngineHarness engine(choosing("sleep 100\nclose\nok\n"));
  engine.load(Scenario().raw({'@', 17, 0x0E}).end());
  EXPECT_EQ(engine.run(), 0);
  EXPECT_TRUE(engine.platform().dialogButtons().empty());
  EXPECT_GE(engine.platform().now(), 100u);
}

// The 100th option's target is ".", so the run goes on to the FlagSet after the list; flag 1
// becomes 7 only if all 120 entries were stepped over, not just the 100 shown.
TEST(Choice, MoreThanAHundredOptionsAreCutToAHundredButtons) {
  std::vector<std::pair<std::string, std::string>> options;
  for (int i = 0; i < 120; ++i) options.push_back({"o" + std::to_string(i), "."});
  EngineHarness engine(choosing("choose 100\n"));
  engine.load(Scenario().choice(options).flagSet(1, '=', 7).end());
  EXPECT_EQ(engine.run(), 1);
  EXPECT_EQ(engine.platform().dialogButtons().size(), 100u);
  EXPECT_EQ(engine.context.flags[1], 7);  // the cursor went past the whole list
}

}  // namespace
}  // namespace rk
