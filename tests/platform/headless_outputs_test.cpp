/*
 * Tests the headless platform's text helpers and its outputs. parseInputScript turns the text of a
 * run into InputActions, each with its kind, number and 1-based source line; menu names become
 * identifiers, and a bad line rejects the whole script. utf8FromCp932 and cp932FromUtf8 convert
 * between the two encodings, replacing what has no form. HeadlessPlatform writes its frame buffer
 * as numbered PNGs into framesDir at click waits, at choice dialogs and on writeFrame, and traces
 * each one as a "frame" JSON event. The PNGs are read back with test::readPng to check pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932_text.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/input_script.hpp"
#include "tests/support/png_reader.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trace_events.hpp"

namespace rk {
namespace {

using test::readPng;

TEST(HeadlessInputScript, ReadsEveryActionWithCommentsAndBlankLines) {
  const InputScript script = parseInputScript(
      "# a run\n"
      "click\n"
      "  rclick  # hide the text\r\n"
      "\n"
      "choose 2\n"
      "ok\tcancel\n"  // not one action
  );
  EXPECT_FALSE(script.ok());
  EXPECT_EQ(script.errorLine, 6);

  // 4294967295 is the largest uint32_t value, so the sleep argument takes the full 32-bit range.
  const InputScript good =
      parseInputScript("click\n  rclick  # hide\r\n\nchoose 2\nok\ncancel\nmenu 40016\nclose\nsleep 0\nsleep 4294967295");
  ASSERT_TRUE(good.ok()) << good.error;
  const std::vector<InputKind> kinds = {InputKind::Click,  InputKind::RightClick, InputKind::Choose,
                                        InputKind::Ok,     InputKind::Cancel,     InputKind::Menu,
                                        InputKind::Close,  InputKind::Sleep,      InputKind::Sleep};
  ASSERT_EQ(good.actions.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(good.actions[i].kind, kinds[i]) << i;
  EXPECT_EQ(good.actions[2].value, 2u);
  // The line is 4 because the blank third line is counted.
  EXPECT_EQ(good.actions[2].line, 4);
  EXPECT_EQ(good.actions[5].value, 40016u);
  EXPECT_EQ(good.actions[8].value, 4294967295u);
}

// Menu items by name stand for their identifiers.
TEST(HeadlessInputScript, MenuNamesStandForTheIdentifiers) {
  const struct {
    const char* text;
    uint32_t id;
  } cases[] = {
      {"menu save 1", 40003}, {"menu save 4", 40009}, {"menu save 7", 40012},
      {"menu load 1", 40006}, {"menu load 4", 40015}, {"menu load 7", 40021},
      {"menu music on", 40014}, {"menu music off", 40013}, {"menu speed fast", 40016},
      {"menu speed medium", 40017}, {"menu speed slow", 40018}, {"menu exit", 3},
      {"menu  help  # comment", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const InputScript script = parseInputScript(c.text);
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(script.actions[0].kind, InputKind::Menu);
    EXPECT_EQ(script.actions[0].value, c.id);
  }
}

TEST(HeadlessInputScript, RejectsWhatItCannotUnderstandAndSaysWhere) {
  struct Case {
    const char* text;
    const char* why;
  };
  // "Click" shows that action names are case-sensitive. 4294967296 is one more than a uint32_t can
  // hold and is reported as not a whole number, and so are hex, decimal fractions and negative
  // numbers.
  const Case cases[] = {
      {"clack", "unknown action"},
      {"Click", "unknown action"},
      {"click 1", "takes no argument"},
      {"choose", "takes one number"},
      {"choose 1 2", "takes one number"},
      {"choose 0", "from 1"},
      {"choose -1", "whole number"},
      {"choose 0x10", "whole number"},
      {"sleep 1.5", "whole number"},
      {"sleep 4294967296", "whole number"},
      {"menu 12345", "no menu item"},
      {"menu", "takes one number"},
      {"menu save 0", "takes a slot from 1 to 7"},
      {"menu load 8", "takes a slot from 1 to 7"},
      {"menu save", "takes a slot from 1 to 7"},
      {"menu save 1 2", "takes a slot from 1 to 7"},
      {"menu music", "no menu item is named \"music\""},
      {"menu Exit", "no menu item is named \"Exit\""},
      {"menu speed turbo", "no menu item is named"},
  };
  for (const Case& c : cases) {
    const InputScript script = parseInputScript(std::string("ok\n\n") + c.text + "\nclick\n");
    EXPECT_FALSE(script.ok()) << c.text;
    EXPECT_EQ(script.errorLine, 3) << c.text;
    EXPECT_NE(script.error.find(c.why), std::string::npos) << c.text << ": " << script.error;
    EXPECT_TRUE(script.actions.empty());
  }
}

TEST(HeadlessCp932, ConvertsAndReplacesWhatIsNoCharacter) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  // Bytes with no character become U+FFFD. A cut-off lead byte becomes one U+FFFD, and the byte
  // after it (the space) is kept rather than swallowed.
  const Case cases[] = {
      {"", ""},
      {"Rinkaden", "Rinkaden"},
      {"\x91\x49\x91\xF0", "選択"},
      {"\xB1\xB2", "ｱｲ"},                            // half-width katakana
      {"a\x80" "b", "a\uFFFD" "b"},                  // no character
      {"\x82", "\uFFFD"},                            // lead byte cut off at the end
      {"\x82 x", "\uFFFD x"},                        // lead byte before a byte that cannot follow it
      {"\x85\x40\xEB\x40", "\uFFFD\uFFFD"},  // pairs that map to nothing
  };
  for (const Case& c : cases) EXPECT_EQ(utf8FromCp932(c.cp932), c.utf8);
}

TEST(HeadlessCp932, MachineTextsBecomeShowableWithAQuestionMarkForTheRest) {
  struct Case {
    std::string utf8;
    std::string cp932;
  };
  // Each character with no code page 932 form becomes a single '?', whatever its UTF-8 length.
  // Invalid or truncated UTF-8 becomes one '?' per broken sequence, e.g. "a\xE3\x81" becomes "a?".
  const Case cases[] = {
      {"", ""},
      {"/home/mina/Pictures", "/home/mina/Pictures"},
      {"/home/mina/ピクチャ", "/home/mina/\x83\x73\x83\x4E\x83\x60\x83\x83"},
      {"a\U0001F600b", "a?b"},        // no code page 932 form: one mark for the character
      {"\u00E9t\u00E9", "?t?"},        // nor here
      {"a\xFF" "b", "a?b"},           // not UTF-8
      {"a\xE3\x81", "a?"},           // a character cut off at the end
      {"\xE3\x81" "b", "?b"},        // cut off before another
  };
  for (const Case& c : cases) EXPECT_EQ(cp932FromUtf8(c.utf8), c.cp932) << c.utf8;
}

TEST(HeadlessFrames, WrittenAtClickWaitsAndChoicesAsNumberedPngs) {
  test::TempDir dir;
  std::ostringstream trace;
  HeadlessOptions options;
  options.framesDir = dir.path().string();
  options.trace = &trace;
  HeadlessPlatform platform(std::move(options));
  // frame() is an RgbView over the window's own pixels (the pointers compare equal below), so
  // writes through row(y)[x] show in the next dump.
  RgbView frame = platform.frame();
  ASSERT_EQ(frame.width, kScreenWidth);
  ASSERT_EQ(frame.height, kScreenHeight);
  EXPECT_EQ(platform.windowPixels(), frame.pixels);
  frame.row(0)[0] = 0x123456;
  frame.row(kScreenHeight - 1)[kScreenWidth - 1] = 0xFFFFFF;

  // The three dumps come from the click wait beginning (0001), the button dialog's creation (0002)
  // and writeFrame (0003). The pixel at row 1, column 2 is set between the first two.
  platform.clickWaitBegan(ClickWaitPage{});
  platform.setCursor(Cursor::Wait);  // the window procedure sets it again on mouse moves
  platform.clickWaitEnded();
  frame.row(1)[2] = 0xABCDEF;
  auto dialogProc = [](void*, const Message&) -> intptr_t { return 0; };
  platform.createButtonDialog("c", 90, 60, dialogProc, nullptr);
  platform.destroyButtonDialog();
  EXPECT_TRUE(platform.writeFrame());

  EXPECT_EQ(platform.framesWritten(), 3);
  for (const char* name : {"0001.png", "0002.png", "0003.png"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "0004.png"));

  int width = 0, height = 0;
  const std::vector<uint32_t> first = readPng(dir.path() / "0001.png", width, height);
  ASSERT_EQ(width, kScreenWidth);
  ASSERT_EQ(height, kScreenHeight);
  EXPECT_EQ(first[0], 0x123456u);
  EXPECT_EQ(first.back(), 0xFFFFFFu);
  // Index kScreenWidth + 2 is row 1, column 2. It is still black in the first frame because it was
  // written only after that dump.
  EXPECT_EQ(first[size_t(kScreenWidth) + 2], 0u);
  const std::vector<uint32_t> second = readPng(dir.path() / "0002.png", width, height);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[size_t(kScreenWidth) + 2], 0xABCDEFu);
  std::vector<nlohmann::json> traced = test::traceEvents(trace.str(), "frame");
  EXPECT_EQ(traced.size(), 3u);
  if (!traced.empty()) {
    // t is 0 because nothing in this test pumps or sleeps, so the clock never moves.
    EXPECT_EQ(traced.back(), nlohmann::json::parse(R"({"t":0,"ev":"frame","file":"0003.png"})"));
  }
}

TEST(HeadlessFrames, NoFolderNoFrames) {
  // A default-constructed platform has no framesDir, so writeFrame reports false and click waits
  // write nothing.
  HeadlessPlatform platform;
  EXPECT_FALSE(platform.writeFrame());
  platform.clickWaitBegan(ClickWaitPage{});
  EXPECT_EQ(platform.framesWritten(), 0);
  for (uint32_t pixel : platform.framePixels()) ASSERT_EQ(pixel, 0u);  // black from the start
}

TEST(HeadlessFrames, UnwritableFolderIsReportedNotThrown) {
  HeadlessOptions options;
  // The parent folder does not exist. Writing fails with false and a count of 0 rather than an
  // exception.
  options.framesDir = "/nonexistent/rinkaden-frames";
  HeadlessPlatform platform(std::move(options));
  EXPECT_FALSE(platform.writeFrame());
  EXPECT_EQ(platform.framesWritten(), 0);
}

}  // namespace
}  // namespace rk
