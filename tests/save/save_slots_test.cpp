#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"
#include "save/save_record.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/trace_events.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::EngineHarness;
using test::Scenario;
using test::TempDir;

// A player's store that outlives each engine run.
struct Store {
  TempDir dir;
  fs::path slots() const { return dir.path() / "vask" / "Rinkaden"; }
  HeadlessOptions options(const char* input = "") const {
    HeadlessOptions options;
    options.storeDir = dir.path();
    options.input = parseInputScript(input).actions;
    return options;
  }
  void writeSlot(const std::string& name, const std::vector<uint8_t>& bytes) const {
    fs::create_directories(slots());
    std::ofstream(slots() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> slot(const std::string& name) const {
    std::ifstream in(slots() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

// The story of a running game: what a save must carry.
void playSomeStory(EngineContext& context, int mark) {
  context.flags[0] = mark;
  context.flags[255] = -mark;
  context.eventSeen[mark] = 1;
  storeNameField(context.scenarioName, "seen2.snr");
  storeNameField(context.musicName, "bgm\\01.wav");
}

// The trace's store events as "op name size".
std::vector<std::string> storeEvents(const EngineHarness& engine) {
  std::vector<std::string> events;
  for (const nlohmann::json& event : test::traceEvents(engine.traceText(), "store"))
    events.push_back(event["op"].get<std::string>() + " " + event["name"].get<std::string>() + " " +
                     std::to_string(event["size"].get<size_t>()));
  return events;
}

TEST(SaveSlots, EachSlotSavedInOneRunLoadsBackInTheNext) {
  Store store;
  for (int slot = 0; slot < 7; ++slot) {
    EngineHarness saving(store.options());
    playSomeStory(saving.context, slot + 1);
    onCommand(saving.context, kCmdSaveSlot[slot]);
    const std::string value = "data" + std::to_string(slot + 1);
    EXPECT_EQ(saving.messageTexts(), std::vector<std::string>{kMsgSavePrompt});
    EXPECT_EQ(store.slot(value).size(), kSaveRecordSize) << value;
    EXPECT_EQ(storeEvents(saving), std::vector<std::string>{"write " + value + " 2088"});
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(store.slots()), {}), 7);  // no temporary files

  for (int slot = 0; slot < 7; ++slot) {
    // A later run is in another file with other flags; the load takes it back.
    EngineHarness loading(store.options());
    loading.dir().write("seen2.snr", Scenario().flagSet(1, '=', 42).end().str());
    loading.context.flags[0] = 99;
    storeNameField(loading.context.scenarioName, "seen0.snr");
    onCommand(loading.context, kCmdLoadSlot[slot]);
    EXPECT_EQ(loading.messageTexts(), std::vector<std::string>{kMsgLoadPrompt});
    EXPECT_EQ(loading.context.loadRequested, 1);
    EXPECT_EQ(loading.context.flags[0], slot + 1);  // read at once, applied later

    loading.load(Scenario().flagSet(2, '=', 1).waitClick().flagSet(3, '=', 1).end());
    EXPECT_EQ(loading.run(), 1);
    EXPECT_EQ(loading.context.loadRequested, 0);
    EXPECT_EQ(loading.context.flags[0], slot + 1);
    EXPECT_EQ(loading.context.flags[255], -(slot + 1));
    EXPECT_EQ(loading.context.eventSeen[slot + 1], 1);
    EXPECT_EQ(loading.context.flags[1], 42);  // seen2.snr ran from its first byte
    EXPECT_EQ(loading.context.flags[2], 1);   // a flag set before the wait acts on the loaded flags
    EXPECT_EQ(loading.context.flags[3], 0);   // the rest of the old file did not run
    EXPECT_EQ(readNameField(loading.context.scenarioName), "seen2.snr");
    EXPECT_EQ(readNameField(loading.context.musicName), "bgm\\01.wav");
  }
}

TEST(SaveSlots, CancelledConfirmationsChangeNothing) {
  Store store;
  EngineHarness engine(store.options("cancel\ncancel\n"));
  playSomeStory(engine.context, 3);
  onCommand(engine.context, kCmdSaveSlot[0]);
  EXPECT_FALSE(fs::exists(store.slots()));

  store.writeSlot("data1", std::vector<uint8_t>(kSaveRecordSize, 0));
  onCommand(engine.context, kCmdLoadSlot[0]);
  EXPECT_EQ(engine.context.loadRequested, 0);
  EXPECT_EQ(engine.context.flags[0], 3);
  EXPECT_TRUE(storeEvents(engine).empty());
}

// A slot that holds no save keeps the message it always had. (Slots that hold
// something unloadable are played through rinkaden-headless in the tool tests.)
TEST(SaveSlots, EmptySlotSaysThereIsNoSaveAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(const Store&)> prepare;
  };
  const Case cases[] = {
      {"nothing ever saved", [](const Store&) {}},
      {"another slot saved", [](const Store& s) { s.writeSlot("data2", std::vector<uint8_t>(2088)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store store;
    c.prepare(store);
    EngineHarness engine(store.options());
    playSomeStory(engine.context, 5);
    const SaveRecord before = makeSaveRecord(engine.context);
    onCommand(engine.context, kCmdLoadSlot[0]);
    EXPECT_EQ(engine.messageTexts(), (std::vector<std::string>{kMsgLoadPrompt, kMsgNoSaveData}));
    EXPECT_EQ(engine.platform().messageBoxes().back().type, kMbOk | kMbIconInformation);
    EXPECT_EQ(engine.context.loadRequested, 0);
    EXPECT_EQ(makeSaveRecord(engine.context), before);
  }
}

TEST(SaveSlots, SaveThatCannotBeWrittenIsToldAndKeepsTheOldSlot) {
  Store store;
  store.writeSlot("data1", std::vector<uint8_t>(kSaveRecordSize, 7));
  fs::create_directories(store.slots() / "data2");  // a folder where a slot goes
  EngineHarness engine(store.options());
  playSomeStory(engine.context, 1);
  onCommand(engine.context, kCmdSaveSlot[1]);
  ASSERT_EQ(engine.messageTexts().size(), 2u);
  EXPECT_EQ(engine.messageTexts()[1].rfind(kMsgSaveFailed, 0), 0u);
  EXPECT_TRUE(fs::is_directory(store.slots() / "data2"));

  // The store's folder cannot be made at all.
  Store blocked;
  std::ofstream(blocked.dir.path() / "vask") << "x";
  EngineHarness other(blocked.options());
  onCommand(other.context, kCmdSaveSlot[0]);
  ASSERT_EQ(other.messageTexts().size(), 2u);
  EXPECT_EQ(other.messageTexts()[1].rfind(kMsgSaveFailed, 0), 0u);
  EXPECT_EQ(store.slot("data1"), std::vector<uint8_t>(kSaveRecordSize, 7));

  // The reason names the folder as the box can show it: in code page 932.
  Store japanese;
  const fs::path root = japanese.dir.path() / "\u30BB\u30FC\u30D6";  // セーブ
  fs::create_directories(root);
  std::ofstream(root / "vask") << "x";
  HeadlessOptions options = japanese.options();
  options.storeDir = root;
  EngineHarness third(std::move(options));
  onCommand(third.context, kCmdSaveSlot[0]);
  ASSERT_EQ(third.messageTexts().size(), 2u);
  EXPECT_NE(third.messageTexts()[1].find("\x83\x5A\x81\x5B\x83\x75"), std::string::npos);
  EXPECT_EQ(third.messageTexts()[1].find("\u30BB"), std::string::npos);
}

// A saved game whose scenario restarts at the load; the page before it is on screen.
struct LoadDuringWait {
  Store store;
  void save(int mark) {
    EngineHarness saving(store.options());
    playSomeStory(saving.context, mark);
    storeNameField(saving.context.musicName, "");
    onCommand(saving.context, kCmdSaveSlot[3]);
  }
};

TEST(SaveSlots, LoadIsAppliedByEachPollingWait) {
  struct Case {
    const char* what;
    Scenario before;  // the wait that polls comes first in it
  };
  const Case cases[] = {
      {"click wait", Scenario().winSet(0, 0, 10, 2).text("ab").waitClick()},
      {"timed wait", Scenario().winSet(0, 0, 10, 2).text("ab").wait(5000)},
      {"choice", Scenario().winSet(0, 0, 10, 2).text("ab").choice({{"one", "."}, {"two", "."}})},
  };
  for (const Case& c : cases) {
    LoadDuringWait game;
    game.save(4);
    // The load is chosen during the wait, confirmed with OK.
    EngineHarness engine(game.store.options("menu 40015\nok\n"));
    engine.dir().write("seen2.snr", Scenario().flagSet(1, '=', 42).end().str());
    engine.load(Scenario(c.before).flagSet(3, '=', 1).end());
    EXPECT_EQ(engine.run(), 1) << c.what;
    EXPECT_EQ(engine.context.flags[0], 4) << c.what;
    EXPECT_EQ(engine.context.flags[1], 42) << c.what;
    EXPECT_EQ(engine.context.flags[3], 0) << c.what;  // nothing after the wait ran
    EXPECT_TRUE(test::traceEvents(engine.traceText(), "chosen").empty()) << c.what;
    EXPECT_FALSE(engine.platform().dialogOpen()) << c.what;
    // An empty, hidden text window and a black screen.
    EXPECT_FALSE(engine.textLayer().isShown) << c.what;
    EXPECT_EQ(engine.state.textCursorX, 0) << c.what;
    const auto pixels = engine.platform().framePixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; })) << c.what;
    EXPECT_EQ(storeEvents(engine), std::vector<std::string>{"read data4 2088"}) << c.what;
  }
}

}  // namespace
}  // namespace rk
