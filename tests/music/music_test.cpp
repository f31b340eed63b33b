// The music player and the music commands on the headless backend: the
// device calls in their order (read from the trace), looping on the end
// notification, pieces played once holding the clock, Music ON and OFF, and
// every audio error shown once before music goes off for the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interpreter.hpp"
#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "save/apply_load.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/trace_events.hpp"
#include "tools/common/wav_writer.hpp"

namespace rk {
namespace {

using test::EngineHarness;
using test::Scenario;

// A 16-bit mono piece of the given length at 8000 Hz.
std::vector<uint8_t> piece(int milliseconds) {
  return tools::writeWavPcm(tools::makeTone(milliseconds * 8, 1, 8000, 440), 1, 8000, 16);
}

// The trace's audio events as "t op name device [loop]".
std::vector<std::string> audioEvents(const EngineHarness& harness) {
  std::vector<std::string> events;
  for (const nlohmann::json& event : test::traceEvents(harness.traceText(), "audio")) {
    std::string text = std::to_string(event["t"].get<uint32_t>()) + " " + event["op"].get<std::string>() +
                       " " + event["name"].get<std::string>() + " " + std::to_string(event["device"].get<uint32_t>());
    if (event.contains("loop")) text += event["loop"].get<bool>() ? " loop" : " once";
    events.push_back(text);
  }
  return events;
}

// An audio event without its time: "op name device [loop]".
std::string untimed(const std::string& event) { return event.substr(event.find(' ') + 1); }

HeadlessOptions withInput(std::vector<InputAction> input) {
  HeadlessOptions options;
  options.input = std::move(input);
  return options;
}

std::string caption(const char* suffix) { return std::string("Rinkaden") + suffix; }

TEST(Music, LoopingPieceRestartsAtEachEndUntilStopped) {
  EngineHarness harness;
  harness.dir().write("bgm.wav", piece(1000));
  harness.load(Scenario().musicLoop("bgm.wav").wait(2500).musicLoop("bgm.wav").musicStop().end());
  ASSERT_EQ(harness.run(), 1);
  // Each end is noticed by the pump that follows it, 1 ms later.
  EXPECT_EQ(audioEvents(harness), (std::vector<std::string>{
                                      "0 open bgm.wav 1",
                                      "0 play bgm.wav 1 loop",
                                      "1001 play bgm.wav 1 loop",
                                      "2001 play bgm.wav 1 loop",
                                      "2501 close bgm.wav 1",
                                  }));
  EXPECT_EQ(readNameField(harness.context.musicName), "");
  EXPECT_TRUE(harness.platform().messageBoxes().empty());
}

// The window procedure hands on the low 16 bits of a notification's device:
// after 70,000 pieces opened and closed in a run, a looping piece still loops.
TEST(Music, LoopingPieceStillLoopsAfterTheIdentifiersWrap) {
  EngineHarness harness;
  harness.dir().write("se.wav", piece(1));
  harness.dir().write("bgm.wav", piece(1000));
  uint32_t device = 0, highest = 0;
  for (int i = 0; i < 70000; ++i) {
    ASSERT_EQ(harness.platform().openWave("se.wav", device), 0u);
    highest = std::max(highest, device);
    ASSERT_EQ(harness.platform().closeWave(device), 0u);
  }
  EXPECT_EQ(highest, 65535u);
  harness.load(Scenario().musicLoop("bgm.wav").wait(2500).end());
  ASSERT_EQ(harness.run(), 1);
  std::vector<std::string> plays;
  for (const std::string& event : audioEvents(harness))
    if (event.find("bgm.wav") != std::string::npos) plays.push_back(event);
  const std::string id = std::to_string(70001 - 65535);
  EXPECT_EQ(plays, (std::vector<std::string>{"0 open bgm.wav " + id, "0 play bgm.wav " + id + " loop",
                                             "1001 play bgm.wav " + id + " loop",
                                             "2001 play bgm.wav " + id + " loop"}));
}

TEST(Music, OncePieceHoldsTheClockAndEndsTheLoop) {
  EngineHarness harness;
  harness.dir().write("bgm.wav", piece(1000));
  harness.dir().write("se.wav", piece(300));
  harness.load(Scenario().musicLoop("bgm.wav").wait(100).musicOnce("se.wav").wait(2000).end());
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[2]), "close bgm.wav 1");
  EXPECT_EQ(untimed(events[3]), "open se.wav 2");
  EXPECT_EQ(untimed(events[4]), "play se.wav 2 once");
  // The sound holds the engine for its 300 ms; its end restarts nothing, and
  // the old loop is not resumed: musicName is empty for a later load.
  const uint32_t played = std::stoul(events[4]);
  EXPECT_EQ(harness.platform().now(), played + 300 + 2000);
  EXPECT_EQ(readNameField(harness.context.musicName), "");
  // Played once, the device stays open until the next play or stop.
  EXPECT_EQ(harness.music().isOpen, 1);
  EXPECT_EQ(harness.platform().audio().openDevices(), 1u);
}

TEST(Music, SameLoopTwiceDoesNotRestartAndPlayWhileOpenClosesFirst) {
  EngineHarness harness;
  harness.dir().write("a.wav", piece(5000));
  harness.dir().write("b.wav", piece(5000));
  harness.load(Scenario().musicLoop("a.wav").musicLoop("a.wav").musicLoop("b.wav").end());
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[2]), "close a.wav 1");
  EXPECT_EQ(untimed(events[3]), "open b.wav 2");
  EXPECT_EQ(readNameField(harness.context.musicName), "b.wav");
}

// Each bad file: one box captioned title + "音楽確保" with its text, after five
// attempts 25 ms apart; both music items grey, OFF checked; the story goes on
// and later music commands open nothing.
TEST(Music, BadFilesAreReportedOnceAndSwitchMusicOffForTheRun) {
  const std::vector<uint8_t> good = piece(100);
  std::vector<uint8_t> lying = good;
  lying[43] = 0x7F;  // the data chunk (its size at offset 40) claims more than the file holds
  std::vector<uint8_t> adpcm8 = tools::writeWavPcm(tools::makeTone(8, 1, 8000, 440), 1, 8000, 16);
  adpcm8[20] = 0x50;  // format tag 0x50: MPEG
  struct Case {
    const char* what;
    bool write;
    std::vector<uint8_t> file;
    const char* text;
  } cases[] = {
      {"missing", false, {}, kMsgWaveFileNotFound},
      {"empty", true, {}, kMsgWaveNotWave},
      {"a picture", true, tools::writeRiff({{"BM  ", {1, 2}}}, "BMP "), kMsgWaveNotWave},
      {"header that lies", true, lying, kMsgWaveDamaged},
      {"data cut off", true, std::vector<uint8_t>(good.begin(), good.end() - 10), kMsgWaveDamaged},
      {"unsupported encoding", true, adpcm8, kMsgWaveUnsupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness harness;
    if (c.write) harness.dir().write("bgm.wav", c.file);
    harness.dir().write("se.wav", good);
    harness.load(Scenario().musicLoop("bgm.wav").text("A").musicOnce("se.wav").musicLoop("se.wav").end());
    const uint32_t start = harness.platform().now();
    EXPECT_EQ(harness.run(), 0);  // the text (no window set) stops it, after the music
    std::vector<MessageBoxRecord> musicBoxes;
    for (const MessageBoxRecord& box : harness.platform().messageBoxes())
      if (box.caption == caption(kCaptionMusicOpen)) musicBoxes.push_back(box);
    EXPECT_EQ(musicBoxes.size(), 1u);
    for (const MessageBoxRecord& box : musicBoxes) {
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.type, kMbOk | kMbIconExclamation);
      EXPECT_EQ(box.time, start + 5 * 25);
    }
    EXPECT_EQ(audioEvents(harness).size(), 5u);  // five opens, nothing later
    EXPECT_FALSE(harness.platform().menuChecked(kCmdMusicOn));
    EXPECT_TRUE(harness.platform().menuChecked(kCmdMusicOff));
    EXPECT_FALSE(harness.platform().menuEnabled(kCmdMusicOn));
    EXPECT_FALSE(harness.platform().menuEnabled(kCmdMusicOff));
    EXPECT_EQ(harness.music().enabled, 0);
  }
}

TEST(Music, StoryGoesOnAfterAnAudioError) {
  EngineHarness harness;
  harness.load(Scenario().musicLoop("none.wav").flagSet(3, '=', 7).end());
  ASSERT_EQ(harness.run(), 1);
  EXPECT_EQ(harness.context.flags[3], 7);
  EXPECT_EQ(harness.platform().messageBoxes().size(), 1u);
  // The name is kept, as for music switched off.
  EXPECT_EQ(readNameField(harness.context.musicName), "none.wav");
}

TEST(Music, OffAndOnFromTheMenu) {
  // OFF closes the loop; a loop command while off only records its name;
  // ON plays the recorded piece from its beginning.
  EngineHarness harness(withInput({{InputKind::Menu, kCmdMusicOff}, {InputKind::Sleep, 500},
                                   {InputKind::Menu, kCmdMusicOn}}));
  harness.dir().write("a.wav", piece(5000));
  harness.dir().write("b.wav", piece(5000));
  harness.load(Scenario().musicLoop("a.wav").wait(100).musicLoop("b.wav").wait(1000).end());
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[2]), "close a.wav 1");
  EXPECT_EQ(untimed(events[3]), "open b.wav 2");
  EXPECT_EQ(untimed(events[4]), "play b.wav 2 loop");
  EXPECT_TRUE(harness.platform().menuChecked(kCmdMusicOn));
  EXPECT_FALSE(harness.platform().menuChecked(kCmdMusicOff));
  EXPECT_TRUE(harness.platform().menuEnabled(kCmdMusicOn));
}

TEST(Music, OnWithNothingRecordedOpensNothingAndOffThenOnRestartsThePiece) {
  EngineHarness quiet(withInput({{InputKind::Menu, kCmdMusicOn}}));
  quiet.load(Scenario().wait(100).end());
  ASSERT_EQ(quiet.run(), 1);
  EXPECT_TRUE(audioEvents(quiet).empty());
  EXPECT_TRUE(quiet.platform().menuChecked(kCmdMusicOn));

  EngineHarness harness(withInput({{InputKind::Sleep, 300}, {InputKind::Menu, kCmdMusicOff},
                                   {InputKind::Menu, kCmdMusicOn}}));
  harness.dir().write("a.wav", piece(5000));
  harness.load(Scenario().musicLoop("a.wav").wait(1000).end());
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[2]), "close a.wav 1");
  EXPECT_EQ(untimed(events[3]), "open a.wav 2");
  EXPECT_EQ(untimed(events[4]), "play a.wav 2 loop");
}

// A menu choice that arrives in the pump between opening and starting waits
// until play has returned: no second device is opened inside play.
TEST(Music, MenuSwitchDuringPlayIsCarriedOutAfterIt) {
  EngineHarness harness(withInput({{InputKind::Menu, kCmdMusicOff}}));
  harness.dir().write("a.wav", piece(5000));
  harness.load(Scenario().musicLoop("a.wav").end());
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(untimed(events[1]), "play a.wav 1 loop");
  EXPECT_EQ(untimed(events[2]), "close a.wav 1");
  EXPECT_EQ(harness.music().enabled, 0);
  EXPECT_EQ(harness.music().isOpen, 0);
  EXPECT_TRUE(harness.platform().menuChecked(kCmdMusicOff));

  EngineHarness on(withInput({{InputKind::Menu, kCmdMusicOn}}));
  on.dir().write("a.wav", piece(5000));
  on.load(Scenario().musicLoop("a.wav").end());
  ASSERT_EQ(on.run(), 1);
  // ON while a piece plays starts it again: after play, never inside it.
  const std::vector<std::string> again = audioEvents(on);
  ASSERT_EQ(again.size(), 5u);
  EXPECT_EQ(untimed(again[2]), "close a.wav 1");
  EXPECT_EQ(untimed(again[3]), "open a.wav 2");
  EXPECT_EQ(on.platform().audio().openDevices(), 1u);
}

TEST(Music, NotificationsForOtherDevicesOrOncePiecesChangeNothing) {
  EngineHarness harness;
  harness.dir().write("a.wav", piece(100));
  MusicPlayer& player = harness.music();
  ASSERT_EQ(player.play(harness.context, "a.wav", 1), 1);
  const size_t before = audioEvents(harness).size();
  player.onNotify(harness.context, player.deviceId + 1);
  EXPECT_EQ(audioEvents(harness).size(), before);
  player.onNotify(harness.context, player.deviceId);
  EXPECT_EQ(audioEvents(harness).size(), before + 1);

  ASSERT_EQ(player.play(harness.context, "a.wav", 0), 1);
  const size_t once = audioEvents(harness).size();
  player.onNotify(harness.context, player.deviceId);
  EXPECT_EQ(audioEvents(harness).size(), once);

  // close with nothing open, and while switched off, sends nothing.
  player.close(harness.context);
  const size_t closed = audioEvents(harness).size();
  player.close(harness.context);
  player.enabled = 0;
  EXPECT_EQ(player.play(harness.context, "a.wav", 1), 1);
  EXPECT_EQ(player.loop, 1);
  EXPECT_EQ(audioEvents(harness).size(), closed);
  EXPECT_TRUE(harness.platform().messageBoxes().empty());
}

TEST(Music, ExitClosesAnOpenDeviceOnce) {
  std::ostringstream trace;
  HeadlessOptions options;
  options.trace = &trace;
  HeadlessPlatform platform(options);
  test::TempDir dir;
  test::ScopedCurrentDir cwd(dir.path());
  dir.write("a.wav", piece(100));
  EngineContext context;
  context.window = &platform;
  auto audio = [&] {
    std::vector<std::string> events;
    for (const nlohmann::json& event : test::traceEvents(trace.str(), "audio"))
      events.push_back(event["op"].get<std::string>() + " " + std::to_string(event["device"].get<uint32_t>()));
    return events;
  };
  {
    MusicPlayer player(&platform);
    context.musicPlayer = &player;
    ASSERT_EQ(player.play(context, "a.wav", 1), 1);
    // Switched off from the menu, the player still closes at exit what it has open.
    player.enabled = 0;
    player.closeAtExit();
    EXPECT_EQ(audio(), (std::vector<std::string>{"open 1", "play 1", "close 1"}));
  }
  // Letting the player go after its exit-time close sends nothing more.
  EXPECT_EQ(audio(), (std::vector<std::string>{"open 1", "play 1", "close 1"}));
  EXPECT_EQ(platform.audio().openDevices(), 0u);
  {
    MusicPlayer idle(&platform);  // nothing open: nothing sent
  }
  EXPECT_EQ(audio().size(), 3u);
}

TEST(Music, LongNamesPlayButAreNotRecorded) {
  EngineHarness harness;
  const std::string name = "a_name_of_twenty.wav";  // 20 bytes: no room for the NUL
  harness.dir().write(name, piece(100));
  harness.load(Scenario().musicLoop("short.wav").musicLoop(name).end());
  harness.dir().write("short.wav", piece(100));
  ASSERT_EQ(harness.run(), 1);
  const std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[4]), "play " + name + " 2 loop");
  EXPECT_EQ(readNameField(harness.context.musicName), "");
}

TEST(Music, ApplyingALoadRestartsTheSavedMusic) {
  EngineHarness harness;
  harness.dir().write("a.wav", piece(5000));
  harness.dir().write("seen1.snr", Scenario().end().str());
  harness.load(Scenario().musicLoop("a.wav").end());
  ASSERT_EQ(harness.run(), 1);
  storeNameField(harness.context.scenarioName, "seen1.snr");
  ASSERT_EQ(applyLoad(harness.context, harness.state), 1);
  std::vector<std::string> events = audioEvents(harness);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(untimed(events[3]), "open a.wav 2");

  // A game saved without music stops the piece that plays now.
  storeNameField(harness.context.musicName, "");
  ASSERT_EQ(applyLoad(harness.context, harness.state), 1);
  events = audioEvents(harness);
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(untimed(events[5]), "close a.wav 2");
}

}  // namespace
}  // namespace rk
