// The window's menu: its table, its states and how mouse and keys run it.
#include "platform/window_ui/menu_bar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"

namespace rk::desktop {
namespace {

using Kind = MenuItem::Kind;

// gtest builds a new fixture for each test, so every test starts from the untouched gameMenu()
// table in a 640 by 485 window.
class MenuBarTest : public ::testing::Test {
 protected:
  MenuBar menu{gameMenu(), 640, 485};

  // Integer halves give a point inside any rect at least one pixel across: for a 12-wide gap at x
  // 40 this is 46.
  static int middleX(const Rect& r) { return r.x + r.width / 2; }
  static int middleY(const Rect& r) { return r.y + r.height / 2; }

  // Press and release on the same point, as a click does. The result is the command the release
  // chose, or nullopt when the click only opened, closed or ignored something.
  std::optional<uint32_t> clickBar(int index) {
    const Rect r = menu.barItemRect(index);
    menu.pointerDown(middleX(r), middleY(r));
    return menu.pointerUp(middleX(r), middleY(r));
  }
  // Moving to the item before pressing lets hover run first, as a real pointer would. Level 0 is
  // the pop-up under the bar, and level 1 is a submenu opened from it.
  std::optional<uint32_t> clickPopupItem(int level, int index) {
    const Rect r = menu.openPopupItemRect(level, index);
    menu.pointerMove(middleX(r), middleY(r));
    menu.pointerDown(middleX(r), middleY(r));
    return menu.pointerUp(middleX(r), middleY(r));
  }
};

// Pins the six bar positions, the File tree with its seven slots under both SAVE and LOAD, and the
// starting checks: Music ON and Text speed Slow.
TEST_F(MenuBarTest, GameMenuIsTheFixedTable) {
  const std::vector<MenuItem> items = gameMenu();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].text, kMenuFile);
  EXPECT_EQ(items[2].text, kMenuMusic);
  EXPECT_EQ(items[4].text, kMenuTextSpeed);
  EXPECT_EQ(items[5].text, kMenuHelp);
  EXPECT_EQ(items[5].kind, Kind::Command);
  EXPECT_EQ(items[5].id, kCmdHelp);
  // The two spacers: empty commands 65535, only the first grey.
  for (int spacer : {1, 3}) {
    EXPECT_EQ(items[size_t(spacer)].text, "");
    EXPECT_EQ(items[size_t(spacer)].id, kCmdSpacer);
    // spacer == 3 expects the item at index 1 to be disabled and the one at index 3 to be enabled.
    EXPECT_EQ(items[size_t(spacer)].enabled, spacer == 3);
  }

  const std::vector<MenuItem>& file = items[0].children;
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(file[0].text, "SAVE");
  EXPECT_EQ(file[1].text, "LOAD");
  EXPECT_EQ(file[2].kind, Kind::Separator);
  EXPECT_EQ(file[3].text, kMenuExit);
  EXPECT_EQ(file[3].id, kCmdExit);
  // Slot k runs 0 to 6 and has the text FILE_(k+1), so slot 2 is "FILE_3" under both submenus,
  // with ids taken index for index from the two arrays.
  for (int slot = 0; slot < 7; ++slot) {
    const std::string name = "FILE_" + std::to_string(slot + 1);
    EXPECT_EQ(file[0].children[size_t(slot)].text, name);
    EXPECT_EQ(file[0].children[size_t(slot)].id, kCmdSaveSlot[slot]);
    EXPECT_EQ(file[1].children[size_t(slot)].text, name);
    EXPECT_EQ(file[1].children[size_t(slot)].id, kCmdLoadSlot[slot]);
  }

  const std::vector<MenuItem>& music = items[2].children;
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0].text, "ON");
  EXPECT_EQ(music[0].id, kCmdMusicOn);
  EXPECT_TRUE(music[0].checked);
  EXPECT_EQ(music[1].text, "OFF");
  EXPECT_EQ(music[1].id, kCmdMusicOff);
  EXPECT_FALSE(music[1].checked);

  const std::vector<MenuItem>& speed = items[4].children;
  ASSERT_EQ(speed.size(), 3u);
  EXPECT_EQ(speed[0].text, kMenuFast);
  EXPECT_EQ(speed[1].text, kMenuMedium);
  EXPECT_EQ(speed[2].text, kMenuSlow);
  EXPECT_EQ(speed[0].id, kCmdTextFast);
  EXPECT_EQ(speed[1].id, kCmdTextMedium);
  EXPECT_EQ(speed[2].id, kCmdTextSlow);
  EXPECT_FALSE(speed[0].checked || speed[1].checked);
  EXPECT_TRUE(speed[2].checked);
}

TEST_F(MenuBarTest, SpacersAreEmptyGapsBetweenTheTitles) {
  EXPECT_EQ(menu.barItemRect(1).width, 12);
  EXPECT_EQ(menu.barItemRect(3).width, 12);
  // Each title begins where the one before it ends, so the six rects tile the bar with no overlap
  // or hole.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(menu.barItemRect(i).x, menu.barItemRect(i - 1).right());
}

// Both spacers share kCmdSpacer, so setEnabled and find reach only the one at bar index 1. Ids
// that match no item change nothing, and find returns nullptr for them.
TEST_F(MenuBarTest, StatesChangeByIdentifierOnTheFirstMatch) {
  menu.setChecked(kCmdTextFast, true);
  menu.setChecked(kCmdTextSlow, false);
  menu.setEnabled(kCmdMusicOn, false);
  menu.setEnabled(kCmdSpacer, true);  // the grey spacer comes first
  menu.setChecked(12345, true);       // unknown: ignored
  EXPECT_TRUE(menu.find(kCmdTextFast)->checked);
  EXPECT_FALSE(menu.find(kCmdTextSlow)->checked);
  EXPECT_FALSE(menu.find(kCmdMusicOn)->enabled);
  EXPECT_TRUE(menu.find(kCmdSpacer)->enabled);
  EXPECT_EQ(menu.find(12345), nullptr);
}

// One keyboard route: the letter passed to openByMnemonic, the keys pressed after it, and the
// command the last key must choose.
struct KeyPath {
  char mnemonic;
  std::vector<UiKey> keys;
  uint32_t expected;
};

TEST(MenuBarKeys, AltLetterAndArrowsReachTheCommands) {
  // Right or Enter on SAVE or LOAD opens its slots at the first one. Down and Up pass over the
  // separator and wrap, so Up from SAVE lands on Exit. 'F' acts like 'f'.
  const std::vector<KeyPath> paths = {
      {'f', {UiKey::Right, UiKey::Enter}, kCmdSaveSlot[0]},
      {'f', {UiKey::Right, UiKey::Down, UiKey::Down, UiKey::Down, UiKey::Enter}, kCmdSaveSlot[3]},
      {'f', {UiKey::Down, UiKey::Right, UiKey::Down, UiKey::Down, UiKey::Down, UiKey::Enter}, kCmdLoadSlot[3]},
      {'f', {UiKey::Down, UiKey::Enter, UiKey::Up, UiKey::Enter}, kCmdLoadSlot[6]},  // Up wraps round
      {'f', {UiKey::Up, UiKey::Enter}, kCmdExit},
      {'F', {UiKey::Down, UiKey::Down, UiKey::Enter}, kCmdExit},  // the separator is passed over
      {'m', {UiKey::Down, UiKey::Enter}, kCmdMusicOff},
      {'t', {UiKey::Down, UiKey::Enter}, kCmdTextMedium},
      // Left closes the submenu, then moves to the bar's last title, Help, a command.
      {'f', {UiKey::Right, UiKey::Left, UiKey::Left, UiKey::Enter}, kCmdHelp},
  };
  for (const KeyPath& path : paths) {
    SCOPED_TRACE(path.expected);
    // A new bar for each route, so no highlight or open pop-up carries over from the route before.
    MenuBar menu(gameMenu(), 640, 485);
    std::optional<uint32_t> chosen = menu.openByMnemonic(path.mnemonic);
    for (UiKey key : path.keys) {
      // Only the last key may choose. The loop stops once a command is chosen, so no key reaches a
      // menu that has already closed.
      EXPECT_FALSE(chosen) << "chosen early";
      if (chosen) break;
      chosen = menu.key(key);
    }
    EXPECT_EQ(chosen, path.expected);
    // Choosing a command also closes the whole menu.
    EXPECT_FALSE(menu.active());
  }
}

// 'h' names a bar title that is a command, so it is chosen at once with nothing opened.
TEST_F(MenuBarTest, AltHChoosesHelpAtOnceAndUnknownLettersDoNothing) {
  EXPECT_EQ(menu.openByMnemonic('h'), kCmdHelp);
  EXPECT_FALSE(menu.active());
  EXPECT_EQ(menu.openByMnemonic('x'), std::nullopt);
  EXPECT_FALSE(menu.active());
}

TEST_F(MenuBarTest, AltAloneSelectsTheBarAndArrowsSkipTheGaps) {
  menu.toggleBarSelection();
  EXPECT_EQ(menu.selectedBarItem(), 0);
  EXPECT_EQ(menu.openPopupCount(), 0);
  std::vector<int> visited;
  for (int i = 0; i < 4; ++i) {
    menu.key(UiKey::Right);
    visited.push_back(menu.selectedBarItem());
  }
  // Both spacers are skipped, enabled or not, and Right from Help (5) wraps to File (0).
  EXPECT_EQ(visited, (std::vector<int>{2, 4, 5, 0}));
  // Down on a highlighted title opens its pop-up.
  menu.key(UiKey::Down);
  EXPECT_EQ(menu.openPopupCount(), 1);
  menu.toggleBarSelection();  // Alt again leaves the menu
  EXPECT_FALSE(menu.active());
}

TEST_F(MenuBarTest, EscapeClosesOneLevelAtATime) {
  menu.openByMnemonic('f');
  menu.key(UiKey::Right);
  ASSERT_EQ(menu.openPopupCount(), 2);
  menu.key(UiKey::Escape);
  EXPECT_EQ(menu.openPopupCount(), 1);
  menu.key(UiKey::Escape);
  EXPECT_EQ(menu.openPopupCount(), 0);
  // With every pop-up shut, the bar stays active with its title highlighted, and only the third
  // Escape leaves it.
  EXPECT_TRUE(menu.active());
  menu.key(UiKey::Escape);
  EXPECT_FALSE(menu.active());
}

TEST_F(MenuBarTest, GreyItemsCannotBeChosen) {
  // With both Music items grey, neither Enter nor a click chooses, and the pop-up stays open.
  menu.setEnabled(kCmdMusicOn, false);
  menu.setEnabled(kCmdMusicOff, false);
  menu.openByMnemonic('m');
  EXPECT_EQ(menu.key(UiKey::Enter), std::nullopt);
  EXPECT_EQ(clickPopupItem(0, 1), std::nullopt);
  EXPECT_TRUE(menu.active());
  // The grey spacer: a click on it chooses nothing and leaves the menu.
  EXPECT_EQ(clickBar(1), std::nullopt);
  EXPECT_FALSE(menu.active());
}

TEST_F(MenuBarTest, MouseChoosesFromPopupsAndSubmenus) {
  // File has children, so a click opens its pop-up and chooses nothing.
  EXPECT_EQ(clickBar(0), std::nullopt);
  ASSERT_EQ(menu.openPopupCount(), 1);
  // Resting on LOAD opens its submenu.
  const Rect load = menu.openPopupItemRect(0, 1);
  // Hover alone, with no press, opens LOAD's submenu as level 1.
  menu.pointerMove(middleX(load), middleY(load));
  ASSERT_EQ(menu.openPopupCount(), 2);
  EXPECT_EQ(clickPopupItem(1, 3), kCmdLoadSlot[3]);
  EXPECT_FALSE(menu.active());

  // Press on a title, drag down to an item, let go there.
  const Rect speed = menu.barItemRect(4);
  // The press alone opens the pop-up, so its item rect can be read before the release.
  menu.pointerDown(middleX(speed), middleY(speed));
  const Rect slow = menu.openPopupItemRect(0, 2);
  menu.pointerMove(middleX(slow), middleY(slow));
  EXPECT_EQ(menu.pointerUp(middleX(slow), middleY(slow)), kCmdTextSlow);
}

TEST_F(MenuBarTest, MouseOnTheBarsCommandsAndOutside) {
  EXPECT_EQ(clickBar(5), kCmdHelp);
  EXPECT_EQ(clickBar(3), kCmdSpacer);  // the enabled spacer is a command that does nothing
  clickBar(2);
  ASSERT_TRUE(menu.active());
  clickBar(2);  // a second click on the open title closes it
  EXPECT_FALSE(menu.active());
  clickBar(2);
  menu.pointerDown(600, 300);  // outside every part of the menu
  EXPECT_FALSE(menu.active());
  // Moving along the bar with a pop-up open opens the one beneath.
  clickBar(0);
  const Rect music = menu.barItemRect(2);
  menu.pointerMove(middleX(music), middleY(music));
  EXPECT_EQ(menu.selectedBarItem(), 2);
  EXPECT_EQ(menu.openPopupCount(), 1);
}

TEST_F(MenuBarTest, ASlotItemsTextIsSetByIdentifierAndWidensItsSubmenu) {
  // Closing first means every call opens File and LOAD afresh. The lambda returns the third slot's
  // rect in the LOAD submenu.
  const auto openLoad = [&] {
    menu.close();
    clickBar(0);
    const Rect load = menu.openPopupItemRect(0, 1);
    menu.pointerMove(middleX(load), middleY(load));
    return menu.openPopupItemRect(1, 2);
  };
  const Rect before = openLoad();
  // Any text longer than "FILE_3" would do; only where it is stored and how wide it makes the
  // submenu are checked.
  const std::string text = "FILE_3  2026-12-13 21:40  seen2.snr";
  menu.setText(kCmdLoadSlot[2], text);
  EXPECT_EQ(menu.find(kCmdLoadSlot[2])->text, text);
  EXPECT_EQ(menu.find(kCmdSaveSlot[2])->text, "FILE_3") << "only that item";
  const Rect after = openLoad();
  EXPECT_GT(after.width, before.width);
  EXPECT_LE(after.right(), 640);
  EXPECT_EQ(clickPopupItem(1, 2), kCmdLoadSlot[2]);
}

TEST_F(MenuBarTest, PopupsStayInsideTheWindow) {
  // 200 pixels across: both the top pop-up and the submenu must lie between x 0 and x 200.
  MenuBar narrow(gameMenu(), 200, 485);
  narrow.openByMnemonic('t');
  narrow.key(UiKey::Down);
  const Rect item = narrow.openPopupItemRect(0, 0);
  EXPECT_GE(item.x, 0);
  EXPECT_LE(item.right(), 200);
  // Closing resets the bar, so 'f' starts from a closed menu and not from Text speed's open
  // pop-up.
  narrow.close();
  narrow.openByMnemonic('f');
  narrow.key(UiKey::Right);  // the SAVE submenu would pass the right edge: it opens to the left
  const Rect slot = narrow.openPopupItemRect(1, 0);
  EXPECT_GE(slot.x, 0);
  EXPECT_LE(slot.right(), 200);
}

}  // namespace
}  // namespace rk::desktop
