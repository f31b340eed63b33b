// The scenario script format: assembling gives the engine's bytes, any file
// survives a disassembly and reassembly unchanged, and lint finds what makes
// the engine misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/disassembler.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/wav_writer.hpp"
#include "tools/snrtool/linter.hpp"
#include "tools/snrtool/script_checks.hpp"
#include "tools/snrtool/story_builder.hpp"
#include "tools/snrtool/story_files.hpp"
#include "tools/snrtool/story_linter.hpp"

namespace rk {
namespace {

using test::Scenario;

std::string asmText(const std::string& script) { return snr::assemble(script, "test.txt"); }

std::string roundTrip(const std::string& bytes) {
  return snr::assemble(snr::disassemble(bytes), "dis.txt");
}

// Japanese text written as code page 932 bytes.
const std::string kKonnichiwa = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD";  // こんにちは

struct AsmCase {
  const char* script;
  Scenario expected;
};

TEST(SnrAssembler, EachCommandGivesTheEngineBytes) {
  const AsmCase cases[] = {
      {"@WinSet 0 320 80 8", Scenario().winSet(0, 320, 80, 8)},
      {"@WinLoad -4 0x10 \"win.bmp\"", Scenario().winLoad(-4, 16, "win.bmp")},
      {"@Cls", Scenario().cls()},
      {"@MagShow 1 2 pic.mag", Scenario().command(3).integer(1).integer(2).name("pic.mag")},
      {"@BgShow 0 0 \"back\\\\01.bmp\" 4", Scenario().bgShow(0, 0, "back\\01.bmp", 4)},
      {"@EventShow 0 0 12 -1", Scenario().eventShow(0, 0, 12, -1)},
      {"@NukiShow 8 9 chr.bmp", Scenario().command(6).integer(8).integer(9).name("chr.bmp")},
      {"@BoxFill 1 2 3 4 256 0 255", Scenario().boxFill(1, 2, 3, 4, 256, 0, 255)},
      {"@ScreenShow 2", Scenario().screenShow(2)},
      {"@Skip \"\"", Scenario().skip("")},
      {"@Nop", Scenario().nop()},
      {"@MusicLoop \"bgm01.wav\"", Scenario().musicLoop("bgm01.wav")},
      {"@MusicStop", Scenario().musicStop()},
      {"@MusicOnce se.wav", Scenario().musicOnce("se.wav")},
      {"@Wait 4294967295", Scenario().wait(0xFFFFFFFFu)},
      {"@WaitClick", Scenario().waitClick()},
      {"@Jump \"L3\"", Scenario().jump("L3")},
      {"@Jump seen1.snr", Scenario().jump("seen1.snr")},
      {"@Choice \"Go left\" L1 / \"Go right\" \"seen1.snr\" / \"Stay\" .",
       Scenario().choice({{"Go left", "L1"}, {"Go right", "seen1.snr"}, {"Stay", "."}})},
      {"@Choice", Scenario().choice({})},
      {"@StaffRoll", Scenario().staffRoll()},
      {"@FlagSet 3 + 1", Scenario().flagSet(3, '+', 1)},
      {"@FlagSet 255 - -5", Scenario().flagSet(255, '-', -5)},
      {"@FlagSet 0 42 7", Scenario().flagSet(0, '*', 7)},
      {"@FlagRandom 1 1 6", Scenario().flagRandom(1, 1, 6)},
      {"@FlagCheck 3 < 2 L12", Scenario().flagCheck(3, '<', 2, "L12")},
      {"@FlagCheck 3 > -2147483648 .", Scenario().flagCheck(3, '>', INT32_MIN, ".")},
      {"@Label 99", Scenario().label(99)},
      {"@16 L3", Scenario().jump("L3")},
      {"@65", Scenario().raw({'@', 'A'})},
      {"@End", Scenario().end()},
      {"@Bytes 40 0a 1A", Scenario().raw({0x40, 0x0A, 0x1A})},
      {"@Jump \"a\\0\\x01\"  # bytes after the NUL", Scenario().jump(std::string("a\0\x01", 3))},
  };
  for (const AsmCase& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(asmText(std::string(c.script) + "\n"), c.expected.str());
  }
}

TEST(SnrAssembler, TextLinesBecomeCodePage932WithLineBreaks) {
  const std::string script =
      "# a comment\r\n"
      "こんにちは\r\n"
      "\n"
      "ｱｲ ASCII \\\\ \\@\\x1A\\\n"
      "@WaitClick\n"
      "\\# not a comment\\\n"
      "\\\n"
      "end";
  const Scenario expected = Scenario()
                                .text(kKonnichiwa + "\n")
                                .text("\n")
                                .text("\xB1\xB2 ASCII \\ @\x1A")
                                .waitClick()
                                .text("# not a comment")
                                .text("end\n");
  EXPECT_EQ(asmText(script), expected.str());
}

TEST(SnrAssembler, MistakesNameTheSourceLine) {
  const struct {
    std::string script;
    const char* message;
  } cases[] = {
      {"@WinSet 0 0 80\n", "test.txt:1: @WinSet takes 4 arguments, not 3"},
      {"text\n@Jmp L1\n", "test.txt:2: unknown command @Jmp"},
      {"@Wait soon\n", "test.txt:1: @Wait: \"soon\" is not a 32-bit integer"},
      {"@Wait 4294967296\n", "is not a 32-bit integer"},
      {"@FlagSet 1 * 1\n", "is not an operator (+ - = < >) or a 32-bit integer"},
      {"@Jump \"L1\n", "test.txt:1: a quoted string has no closing quote"},
      {"@Jump \"a\\q\"\n", "unknown escape \\q in a quoted string"},
      {"a\\q\n", "unknown escape \\q in text"},
      {"\\x4\n", "\\x needs two hex digits"},
      {"\xF0\x9F\x98\x80\n", "is not UTF-8 that code page 932 can hold"},
      {"@Jump \"" + std::string(64, 'a') + "\"\n", "the name is 64 bytes; its field holds 63 and the NUL"},
      {"@MusicLoop \"" + std::string(68, 'a') + "\"\n", "the name is 68 bytes; its field holds 67"},
      {"@Choice \"Left\" L1 / \"Right\"\n", "each option is a text and a target"},
      {"@Choice \"a\\0b\" L1\n", "cannot hold \\0"},
      {"@Bytes 4\n", "@Bytes takes hex bytes"},
      {"@End 1\n", "@End takes no arguments"},
      {"@Jump \"a\"b\n", "a quoted string must be followed by a blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      asmText(c.script);
      ADD_FAILURE() << "no error";
    } catch (const snr::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SnrDisassembler, WritesReadableScripts) {
  const Scenario scenario = Scenario()
                                .winSet(0, 320, 80, 8)
                                .text(kKonnichiwa + " \n#1\\")
                                .waitClick()
                                .flagCheck(3, '=', 1, "L2")
                                .choice({{"Left", "L1"}, {"Right", "seen1.snr"}})
                                .text("@A")
                                .text("\x81\x40\x0F\x82\n\n")  // the trail bytes "@" and 0x0A are no command, no break
                                .end();
  EXPECT_EQ(snr::disassemble(scenario.str()),
            "@WinSet 0 320 80 8\n"
            "こんにちは\\x20\n"
            "\\#1\\\\\\\n"
            "@WaitClick\n"
            "@FlagCheck 3 = 1 \"L2\"\n"
            "@Choice \"Left\" \"L1\" / \"Right\" \"seen1.snr\"\n"
            "\\@A　\\x0F\\x82\\x0A\n"
            "@End\n");
}

std::string choiceWithOptions(int count, std::initializer_list<uint8_t> after) {
  Scenario s;
  s.command(17);
  for (int i = 0; i < count; ++i) s.text("o").raw({0}).text("L1").raw({0});
  return s.raw(after).str();
}

TEST(SnrDisassembler, AwkwardFilesComeBackByteExact) {
  const std::vector<std::string> files = {
      "",
      Scenario().winSet(0, 0, 80, 30).str().substr(0, 9),  // block cut short
      Scenario().wait(26).label(1).str(),                   // 0x1A inside a block
      Scenario().text("abc@").str(),                        // "@" as last byte
      Scenario().text("abc\x81").str(),                     // lead byte as last byte
      Scenario().text("@\x1A@\x17@\xFF@@\x16").str(),       // "@" before no command number
      Scenario().jump(std::string("L1\0junk", 7)).str(),    // bytes after a name's NUL
      Scenario().command(16).text(std::string(64, 'x')).str(),  // a name without NUL
      Scenario().command(17).text("Left").raw({0}).text("L1").str(),  // option list without end
      choiceWithOptions(256, {0x0E}),
      choiceWithOptions(256, {'Z'}),  // the engine steps over one byte after 256 options
      Scenario().text("\x81\n\x81@\x81\x1A\x85\x40\xEE\xF9\xFA\x54\x81\xCA").str(),  // odd pairs
      Scenario().text("\x80\xA0\xFD\xFE\xFF\r\t\x7F\\ \n \n# \n").str(),
      Scenario().text("tail without line break").str(),
      Scenario().text("\n\n").label(3).text("\x0E\x00").end().text("after the end").str(),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(snr::disassemble(file));
    EXPECT_EQ(roundTrip(file), file);
  }
}

TEST(SnrDisassembler, GarbageComesBackByteExactAndLints) {
  test::TempDir dir;
  std::mt19937 random(1234);
  // Bytes that mean something to the format turn up often.
  const uint8_t interesting[] = {'@', 0x1A, 0x0A, 0x0E, 0x00, 0x81, 0xE0, 0x16, 0x11, '\\', '#', ' '};
  for (int round = 0; round < 300; ++round) {
    std::string file(random() % 300, '\0');
    for (char& byte : file)
      byte = char(random() % 3 == 0 ? interesting[random() % sizeof interesting] : random() % 256);
    if (round % 2 == 0)  // commands with plausible numbers
      for (size_t i = 0; i + 1 < file.size(); i += 1 + random() % 40) {
        file[i] = '@';
        file[i + 1] = char(random() % 24);
      }
    ASSERT_EQ(roundTrip(file), file) << "round " << round;
    snr::lintScenario(file, dir.path(), true);  // reads no byte outside the file (sanitizers)
  }
}

// Lint: a scenario, the files beside it, and what lint must say.
struct LintCase {
  const char* what;
  std::string scenario;
  std::vector<std::string> expected;  // one part of each finding's message, in order
  bool first = false;                 // linted as the story's first scenario
};

// A small picture and a short sound that the engine takes.
std::vector<uint8_t> smallBmp() {
  tools::BmpPicture picture;
  picture.width = picture.height = 2;
  picture.colors.resize(16);
  picture.indices.assign(4, 0);
  return tools::writeBmp(picture);
}

std::vector<uint8_t> smallWav() { return tools::writeWavPcm(std::vector<int16_t>(100), 1, 11025, 8); }

std::vector<std::string> lintMessages(const std::string& scenario, bool first) {
  test::TempDir dir;
  dir.write("SEEN1.SNR", std::string("x"));
  dir.write("win.bmp", smallBmp());
  dir.write("junk.bmp", std::string("x"));
  dir.write("bgm.wav", smallWav());
  tools::BmpPicture overlay;
  overlay.width = 100;
  overlay.height = 50;
  overlay.colors.resize(256);
  overlay.indices.assign(100 * 50, 4);
  dir.write("nuki.bmp", tools::writeBmp(overlay));
  std::vector<std::string> messages;
  for (const auto& finding : snr::lintScenario(scenario, dir.path(), first))
    messages.push_back("offset " + std::to_string(finding.offset) + ": " + finding.message);
  return messages;
}

template <size_t N>
void expectFindings(const LintCase (&cases)[N]) {
  for (const LintCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> messages = lintMessages(c.scenario, c.first);
    EXPECT_EQ(messages.size(), c.expected.size()) << ::testing::PrintToString(messages);
    for (size_t i = 0; i < std::min(messages.size(), c.expected.size()); ++i)
      EXPECT_NE(messages[i].find(c.expected[i]), std::string::npos) << messages[i];
  }
}

std::string nukiShow(int32_t x, int32_t y, const std::string& file) {
  return Scenario().command(6).integer(x).integer(y).name(file).str();
}

TEST(SnrLint, FindsWhatMakesTheEngineMisbehave) {
  const std::string name19 = "abcdefghijklmno.snr";
  const LintCase cases[] = {
      {"clean", Scenario().winLoad(0, 0, "WIN.BMP").label(1).jump("L1").jump("seen1.snr")
                    .flagCheck(0, '=', 0, ".").musicLoop("bgm.wav").str(), {}},
      {"undefined label", Scenario().flagCheck(0, '=', 0, "L7").str(),
       {"offset 0: @FlagCheck jumps to label 7, which the label scan does not find"}},
      {"label number of an L target", Scenario().label(0).jump("L").jump("L 0").jump("L+0").str(), {}},
      {"labels outside 0..99", Scenario().label(100).jump("L-1").str(),
       {"offset 0: label 100 is outside 0..99", "offset 6: @Jump jumps to label -1, outside 0..99"}},
      {"hidden by 0x1A", Scenario().wait(26).label(1).jump("L1").str(),
       {"offset 6: label 1 is hidden from the label scan: it ends at the byte 0x1A at offset 2",
        "offset 12: @Jump jumps to label 1, which the label scan does not find"}},
      {"hidden by a lead byte", Scenario().wait(int32_t(0x81000000)).label(2).str(),
       {"offset 6: label 2 is hidden from the label scan: it reads the byte at offset 5 as the first byte"}},
      {"label-like bytes in a block", Scenario().wait(0x1640).label(5).str(),
       {"offset 2: the label scan reads label 373293056 here, where no label command stands",
        "offset 6: label 5 is hidden from the label scan: it reads the bytes from offset 2 as a label definition"}},
      {"defined twice", Scenario().label(5).label(5).str(),
       {"offset 6: label 5 is defined again (first at offset 0)"}},
      {"missing files", Scenario().jump("seen2.snr").choice({{"a", "."}, {"b", "seen3.snr"}})
                            .bgShow(0, 0, "back\\none.bmp", 0).eventShow(0, 0, 3, 0).str(),
       {"offset 0: @Jump names \"seen2.snr\", but there is no such file",
        "offset 66: @Choice names \"seen3.snr\"", "offset 85: @BgShow names \"back\\\\none.bmp\"",
        "offset 163: @EventShow names \"hcg\\\\Event3.bmp\""}},
      {"names that leave the story folder",
       Scenario().jump("b\\..\\..\\o.snr").bgShow(0, 0, "/dev/zero", 0).musicLoop("..\\bgm.wav").str() +
           nukiShow(0, 0, "../nuki.bmp"),
       {"offset 0: @Jump names \"b\\\\..\\\\..\\\\o.snr\", which leaves the story folder",
        "offset 66: @BgShow names \"/dev/zero\", which leaves the story folder",
        "offset 144: @MusicLoop names \"..\\\\bgm.wav\", which leaves the story folder",
        "offset 214: @NukiShow names \"../nuki.bmp\", which leaves the story folder"}},
      {"names too long", Scenario().jump(name19 + "x").musicLoop(std::string(20, 'm')).str(),
       {"offset 0: @Jump: the scenario file name \"abcdefghijklmno.snrx\" is 20 bytes; the engine keeps at most 19",
        "offset 0: @Jump names", "offset 66: @MusicLoop: the music name", "offset 66: @MusicLoop names"}},
      {"option list without end", Scenario().command(17).text("a").raw({0}).text(".").raw({0}).str(),
       {"offset 0: @Choice: the option list has no end byte 0x0E"}},
      {"more options than buttons", choiceWithOptions(101, {0x0E}) + Scenario().label(1).str(),
       {"offset 0: @Choice has 101 options; the dialog has room for 100"}},
      {"cut short", Scenario().text("a").str() + Scenario().jump("L1").str().substr(0, 20),
       {"offset 1: @Jump is cut short by the end of the file"}},
      {"\"@\" last", Scenario().text("a@").str(), {"offset 1: \"@\" is cut short"}},
      {"name without NUL", Scenario().command(16).text(std::string(64, 'x')).str(),
       {"offset 0: @Jump has a name field without its terminating NUL"}},
      {"text before the text window", Scenario().wait(10).text("\n").winSet(0, 0, 80, 30).str(),
       {"offset 6: text before any @WinSet: the engine stops with \"don't set text window\""}, true},
      {"text after the text window", Scenario().label(1).winSet(0, 0, 80, 30).text("a").str(), {}, true},
      {"text after a jump may be reached", Scenario().jump("L1").text("a").label(1).str(), {}, true},
      {"text in a later scenario", Scenario().text("a").str(), {}, false},
  };
  expectFindings(cases);
}

// Numbers the engine's tables have no entry for, and overlays that the
// loader refuses (right and bottom edges) or cuts (left and top).
TEST(SnrLint, FindsNumbersAndPlacesOutsideTheEngine) {
  const LintCase cases[] = {
      {"flags and events at the table's ends",
       Scenario().flagSet(0, '=', 1).flagRandom(255, 0, 2).flagCheck(255, '=', 0, ".").str() +
           Scenario().command(5).integer(0).integer(0).integer(255).integer(0).str(),
       {"offset 106: @EventShow names \"hcg\\\\Event255.bmp\""}},
      {"flag numbers past the table",
       Scenario().flagSet(256, '+', 1).flagRandom(-1, 1, 3).flagCheck(1000, '<', 2, ".").str(),
       {"offset 0: @FlagSet: flag number 256 is outside 0..255",
        "offset 14: @FlagRandom: flag number -1 is outside 0..255",
        "offset 28: @FlagCheck: flag number 1000 is outside 0..255"}},
      {"event numbers past the table", Scenario().eventShow(0, 0, 256, 0).eventShow(0, 0, -1, 0).str(),
       {"offset 0: @EventShow: event number 256 is outside 0..255", "offset 0: @EventShow names",
        "offset 18: @EventShow: event number -1 is outside 0..255", "offset 18: @EventShow names"}},
      {"overlay touching the right and bottom edges", nukiShow(540, 415, "NUKI.BMP"), {}},
      {"overlays past an edge",
       nukiShow(541, 0, "nuki.bmp") + nukiShow(0, 416, "nuki.bmp") + nukiShow(-1, 0, "nuki.bmp") +
           nukiShow(0, -1, "nuki.bmp"),
       {"offset 0: @NukiShow: the overlay \"nuki.bmp\" (100 x 50) at (541, 0) leaves the 640 x 465 screen",
        "offset 74: @NukiShow: the overlay \"nuki.bmp\" (100 x 50) at (0, 416)",
        "offset 148: @NukiShow: the overlay \"nuki.bmp\" (100 x 50) at (-1, 0)",
        "offset 222: @NukiShow: the overlay \"nuki.bmp\" (100 x 50) at (0, -1)"}},
      {"overlay that is no picture", nukiShow(600, 0, "junk.bmp"),
       {"offset 0: @NukiShow: \"junk.bmp\": too short for a BMP picture (1 bytes)"}},
      {"overlay and sound that are not there", nukiShow(600, 0, "nuki\\none.bmp") + Scenario().musicOnce("se.wav").str(),
       {"offset 0: @NukiShow names \"nuki\\\\none.bmp\", but there is no such file",
        "offset 74: @MusicOnce names \"se.wav\", but there is no such file"}},
  };
  expectFindings(cases);
}

std::vector<std::string> storyMessages(const test::TempDir& dir) {
  std::vector<std::string> messages;
  for (const auto& found : snr::lintStoryFolder(dir.path()))
    messages.push_back(found.file.filename().string() + ": offset " + std::to_string(found.finding.offset) +
                       ": " + found.finding.message);
  return messages;
}

// A story folder: each scenario is checked, and one that no jump, choice,
// flag check or staff roll reaches from the first is reported.
TEST(SnrLint, StoryFolderFollowsTheJumpsFromTheFirstScenario) {
  test::TempDir dir;
  dir.write("seen0.snr", Scenario().winSet(0, 0, 80, 30).choice({{"a", "Seen1.snr"}, {"b", "L1"}}).label(1).str());
  dir.write("SEEN1.SNR", Scenario().flagCheck(0, '=', 0, "seen2.snr").jump("seen0.snr").str());
  dir.write("seen2.snr", Scenario().staffRoll().str());
  dir.write("seen3.snr", Scenario().jump("seen4.snr").str());  // reached by nothing
  dir.write("seen4.snr", Scenario().jump("L9").jump("seen3.snr").str());  // a loop of its own
  dir.write("notes.txt", std::string("not a scenario"));
  EXPECT_EQ(storyMessages(dir),
            (std::vector<std::string>{
                "seen2.snr: offset 0: @StaffRoll names \"back\\\\Staff.bmp\", but there is no such file in " +
                    dir.path().string(),
                "seen4.snr: offset 0: @Jump jumps to label 9, which the label scan does not find in this file",
                "seen3.snr: offset 0: no jump reaches this scenario from seen0.snr",
                "seen4.snr: offset 0: no jump reaches this scenario from seen0.snr"}));

  std::filesystem::remove(dir.path() / "seen0.snr");
  const std::vector<std::string> withoutStart = storyMessages(dir);
  ASSERT_FALSE(withoutStart.empty());
  EXPECT_NE(withoutStart.back().find("no seen0.snr: the engine starts with it"), std::string::npos);
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A finding in a scenario is reported at the script line that wrote its
// bytes: comments and the lines before give none, a text line that runs on
// with "\" still owns its own bytes.
TEST(SnrScriptLint, FindingsNameTheScriptLine) {
  test::TempDir dir;
  dir.write("seen1.snr", std::string("x"));
  const std::string script = dir.path().string() + "/seen0.txt";
  dir.write("seen0.txt", std::string("# comment\n"
                                     "@WinSet 0 0 80 30\n"
                                     "\n"
                                     "ふたつめ\\\n"
                                     "@Jump L4\n"
                                     "# another\n"
                                     "\n"
                                     "@Jump seen1.snr\n"
                                     "@FlagCheck 256 = 0 L4\n"
                                     "@Label 100\n"
                                     "@MusicOnce se.wav\n"));
  EXPECT_EQ(snr::lintScript(script),
            (std::vector<std::string>{
                script + ":5: @Jump jumps to label 4, which the label scan does not find in this file",
                script + ":9: @FlagCheck jumps to label 4, which the label scan does not find in this file",
                script + ":9: @FlagCheck: flag number 256 is outside 0..255",
                script + ":10: label 100 is outside 0..99",
                script + ":11: @MusicOnce names \"se.wav\", but there is no such file in " + dir.path().string()}));

  dir.write("seen0.txt", std::string("text first\n@Jmp\n"));
  EXPECT_EQ(snr::lintScript(script), std::vector<std::string>{script + ":2: unknown command @Jmp"});
  dir.write("seen0.txt", std::string("# nothing yet\ntext first\n"));
  EXPECT_EQ(snr::lintScript(script),
            std::vector<std::string>{script + ":2: text before any @WinSet: the engine stops with \"don't set text window\""});
}

// build: every script assembled beside itself, the folder linted, findings by
// script and line; a script that fails leaves no scenario, stale or new; the
// file list names what the story needs as found on disk.
TEST(SnrBuild, AssemblesLintsAndListsTheStory) {
  test::TempDir dir;
  const std::string folder = dir.path().string();
  for (const char* name : {"palette.pal", "back/Staff.bmp", "unused.bmp"}) dir.write(name, std::string("x"));
  for (const char* name : {"WIN.BMP", "bg/Hill.bmp", "hcg/Event3.bmp"}) dir.write(name, smallBmp());
  dir.write("bgm/rain.wav", smallWav());
  dir.write("seen0.txt", std::string("@WinSet 0 0 80 30\n@WinLoad 0 0 win.bmp\n@BgShow 0 0 \"BG\\\\hill.bmp\" 0\n"
                                     "@Choice \"a\" seen1.snr / \"b\" seen2.snr / \"c\" seen3.snr\n"));
  dir.write("seen1.txt", std::string("@EventShow 0 0 3 0\n@MusicLoop \"bgm\\\\rain.wav\"\n\n@MusicOnce se.wav\n@StaffRoll\n"));
  dir.write("seen2.txt", std::string("@Cls\n@Jmp L1\n"));   // a mistake
  dir.write("seen2.snr", std::string("stale"));
  dir.write("seen3.txt", std::string("@Cls\n@FlagSet 300 = 1\n"));  // what asm refuses
  dir.write("seen3.snr", std::string("stale"));
  dir.write("files.txt", std::string("old list\n"));
  dir.write("notes.snr", Scenario().jump("L2").str());  // no script: by offset

  EXPECT_EQ(snr::buildStory(dir.path()),
            (std::vector<std::string>{
                folder + "/seen2.txt:2: unknown command @Jmp",
                folder + "/seen3.txt:2: @FlagSet: flag number 300 is outside 0..255",
                folder + "/notes.snr: offset 0: @Jump jumps to label 2, which the label scan does not find in this file",
                folder + "/seen0.txt:4: @Choice names \"seen2.snr\", but there is no such file in " + folder,
                folder + "/seen0.txt:4: @Choice names \"seen3.snr\", but there is no such file in " + folder,
                folder + "/seen1.txt:4: @MusicOnce names \"se.wav\", but there is no such file in " + folder,
                folder + "/notes.snr: no jump reaches this scenario from seen0.snr"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "seen0.snr"));
  EXPECT_EQ(readText(dir.path() / "seen1.snr"),
            snr::assemble(readText(dir.path() / "seen1.txt"), "seen1.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "seen2.snr"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "seen3.snr"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "files.snr"));
  EXPECT_EQ(readText(dir.path() / "files.txt"),
            "WIN.BMP\nback/Staff.bmp\nbg/Hill.bmp\nbgm/rain.wav\nhcg/Event3.bmp\nnotes.snr\n"
            "palette.pal\nseen0.snr\nseen1.snr\n");
}

// The program's contract with the build and with people: exit status 0 clean,
// 1 findings or script mistakes, 2 usage and file errors.
TEST(SnrToolProgram, ExitStatusTellsCleanFromFindingsFromErrors) {
  const std::string tool = RINKADEN_BINARY_DIR "/tools/snrtool/snrtool";
  test::TempDir dir;
  const auto path = [&](const char* name) { return (dir.path() / name).string(); };
  dir.write("good.txt", std::string("@Label 1\n@Jump L1\n"));
  dir.write("bad.txt", std::string("@Jump L1 L2\n"));
  dir.write("jumps.snr", Scenario().jump("L4").str());
  const auto run = [&](const std::string& arguments) {
    const int status = std::system((tool + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("asm " + path("good.txt") + " " + path("good.snr")), 0);
  EXPECT_EQ(run("lint " + path("good.snr")), 0);
  EXPECT_EQ(run("dis " + path("good.snr") + " " + path("good-again.txt")), 0);
  EXPECT_EQ(run("asm " + path("bad.txt") + " " + path("bad.snr")), 1);
  EXPECT_FALSE(std::filesystem::exists(path("bad.snr")));
  EXPECT_EQ(run("lint " + path("good.snr") + " " + path("jumps.snr")), 1);
  EXPECT_EQ(run("lint " + path("missing.snr")), 2);
  EXPECT_EQ(run("lint " + dir.path().string()), 1);  // a folder without seen0.snr
  EXPECT_EQ(run("lint " + path("good.snr") + " " + path("nowhere")), 2);
  EXPECT_EQ(run("asm " + path("good.txt")), 2);
  EXPECT_EQ(run("frobnicate"), 2);

  EXPECT_EQ(readText(path("good-again.txt")), "@Label 1\n@Jump \"L1\"\n");

  EXPECT_EQ(run("lint " + path("good.txt")), 0);
  EXPECT_EQ(run("lint " + path("bad.txt")), 1);
  EXPECT_EQ(run("build " + dir.path().string()), 1);  // bad.txt, and no seen0
  EXPECT_EQ(run("build " + path("good.txt")), 2);
}

// asm refuses what lint finds in the scenario itself and then leaves no
// scenario file, so nothing stale is played; --force writes it all the same.
TEST(SnrToolProgram, AsmLeavesNoScenarioWhenItRefuses) {
  const std::string tool = RINKADEN_BINARY_DIR "/tools/snrtool/snrtool";
  test::TempDir dir;
  const auto path = [&](const char* name) { return (dir.path() / name).string(); };
  const auto run = [&](const std::string& arguments) {
    const int status = std::system((tool + " " + arguments + " >/dev/null 2>" + path("errors")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  dir.write("flag.txt", std::string("@Label 1\n@FlagSet 300 = 1\n"));
  dir.write("flag.snr", std::string("stale"));
  EXPECT_EQ(run("asm " + path("flag.txt") + " " + path("flag.snr")), 1);
  EXPECT_EQ(readText(path("errors")), path("flag.txt") + ":2: @FlagSet: flag number 300 is outside 0..255\n");
  EXPECT_FALSE(std::filesystem::exists(path("flag.snr")));

  EXPECT_EQ(run("asm --force " + path("flag.txt") + " " + path("flag.snr")), 0);
  EXPECT_EQ(readText(path("flag.snr")), Scenario().label(1).flagSet(300, '=', 1).str());

  dir.write("typo.txt", std::string("@Jmp\n"));
  EXPECT_EQ(run("asm " + path("typo.txt") + " " + path("flag.snr")), 1);
  EXPECT_FALSE(std::filesystem::exists(path("flag.snr")));

  // Neither the script itself nor a folder is ever replaced.
  dir.write("good.txt", std::string("@Nop\n"));
  EXPECT_EQ(run("asm " + path("good.txt") + " " + path("good.txt")), 2);
  EXPECT_EQ(readText(path("good.txt")), "@Nop\n");
  std::filesystem::create_directory(path("folder"));
  EXPECT_EQ(run("asm " + path("good.txt") + " " + path("folder")), 2);
  EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
  EXPECT_EQ(run("asm " + path("typo.txt") + " " + path("folder")), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
}

}  // namespace
}  // namespace rk
