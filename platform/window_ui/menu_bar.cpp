/*
 * Builds the game's menu tree and runs a bar of such menus with cascading pop-ups, handling mouse
 * and keyboard input and drawing. items_ holds the tree. popups_ lists the open pop-ups from the
 * top-level one to the innermost, and each points at the item whose children it shows. Input
 * handlers search popups_ from the innermost outward, because a submenu may overlap its parent. A
 * chosen command goes through choose(), which closes everything and returns the command's id.
 * Layout is worked out from the texts on each call, so an item changed by setText moves with no
 * further work.
 */
#include "platform/window_ui/menu_bar.hpp"

#include <algorithm>
#include <cctype>

#include "resources/menu_ids.hpp"
#include "resources/messages.hpp"

namespace rk::desktop {

namespace {

// A bar item is its text width plus 12 pixels, so an item with empty text is a plain 12-pixel gap.
constexpr int kBarPadding = 6;  // each side of a bar item's text; an empty item is just this gap
constexpr int kPopupBorder = 3;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 18;

MenuItem command(std::string text, uint32_t id, bool checked = false) {
  MenuItem item;
  item.text = std::move(text);
  item.id = id;
  item.checked = checked;
  return item;
}

MenuItem popup(std::string text, std::vector<MenuItem> children) {
  MenuItem item;
  item.kind = MenuItem::Kind::Popup;
  item.text = std::move(text);
  item.children = std::move(children);
  return item;
}

MenuItem separator() {
  MenuItem item;
  item.kind = MenuItem::Kind::Separator;
  return item;
}

std::vector<MenuItem> slotItems(const uint32_t (&ids)[7]) {
  std::vector<MenuItem> slots;
  // Seven commands labelled FILE_1 to FILE_7, each taking its id from the matching entry in ids.
  for (int i = 0; i < 7; ++i) slots.push_back(command("FILE_" + std::to_string(i + 1), ids[i]));
  return slots;
}

int itemHeight(const MenuItem& item) {
  return item.kind == MenuItem::Kind::Separator ? kSeparatorHeight : kItemHeight;
}

bool selectable(const MenuItem& item) { return item.kind != MenuItem::Kind::Separator; }

bool opensSubmenu(const MenuItem& item) { return item.kind == MenuItem::Kind::Popup && item.enabled; }

// Seven pixels of check mark and the arrow of a pop-up item.
void drawCheckMark(Canvas& canvas, int x, int y, uint32_t rgb) {
  static const char* const rows[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 7; ++column) {
      if (rows[row][column] == '#') canvas.fill(Rect{x + column, y + row, 1, 1}, rgb);
    }
  }
}

void drawArrow(Canvas& canvas, int x, int y, uint32_t rgb) {
  for (int column = 0; column < 4; ++column) canvas.verticalLine(x + column, y + column, 7 - 2 * column, rgb);
}

}  // namespace

std::vector<MenuItem> gameMenu() {
  // Both spacers have empty text, so barItemSelectable skips them in keyboard movement and drawBar
  // leaves them blank.
  MenuItem leftSpacer = command("", kCmdSpacer);
  leftSpacer.enabled = false;
  return {
      popup(kMenuFile, {popup("SAVE", slotItems(kCmdSaveSlot)), popup("LOAD", slotItems(kCmdLoadSlot)), separator(),
                        command(kMenuExit, kCmdExit)}),
      leftSpacer,
      popup(kMenuMusic, {command("ON", kCmdMusicOn, true), command("OFF", kCmdMusicOff)}),
      command("", kCmdSpacer),
      popup(kMenuTextSpeed,
            {command(kMenuFast, kCmdTextFast), command(kMenuMedium, kCmdTextMedium), command(kMenuSlow, kCmdTextSlow, true)}),
      command(kMenuHelp, kCmdHelp),
  };
}

MenuBar::MenuBar(std::vector<MenuItem> items, int areaWidth, int areaHeight)
    : items_(std::move(items)), areaWidth_(areaWidth), areaHeight_(areaHeight) {}

MenuItem* MenuBar::find(std::vector<MenuItem>& items, uint32_t id) {
  for (MenuItem& item : items) {
    // The search is depth-first and stops at the first match. Only Command items match, so an id
    // stored on a pop-up or separator is never found.
    if (item.kind == MenuItem::Kind::Command && item.id == id) return &item;
    if (MenuItem* inner = find(item.children, id)) return inner;
  }
  return nullptr;
}

const MenuItem* MenuBar::find(uint32_t id) const {
  // The search changes nothing; the writable form serves both.
  return const_cast<MenuBar*>(this)->find(const_cast<MenuBar*>(this)->items_, id);
}

void MenuBar::setChecked(uint32_t id, bool checked) {
  if (MenuItem* item = find(items_, id)) item->checked = checked;
}

void MenuBar::setEnabled(uint32_t id, bool enabled) {
  if (MenuItem* item = find(items_, id)) item->enabled = enabled;
}

void MenuBar::setText(uint32_t id, const std::string& text) {
  if (MenuItem* item = find(items_, id)) item->text = text;
}

const MenuItem* MenuBar::selectedPopupItem() const {
  if (popups_.empty() || popups_.back().selected < 0) return nullptr;
  return &popups_.back().owner->children[size_t(popups_.back().selected)];
}

// Layout --------------------------------------------------------------------

Rect MenuBar::barItemRect(int index) const {
  int x = 0;
  for (int i = 0;; ++i) {
    // Widths add up from the left. There is no bound on the loop, so index must be below
    // items_.size().
    const int width = textWidth(parseMnemonic(items_[size_t(i)].text).shown) + 2 * kBarPadding;
    if (i == index) return Rect{x, 0, width, kHeight};
    x += width;
  }
}

int MenuBar::barItemAt(int x, int y) const {
  if (!onBar(x, y)) return -1;
  for (int i = 0; i < int(items_.size()); ++i) {
    if (barItemRect(i).contains(x, y)) return i;
  }
  return -1;
}

bool MenuBar::barItemSelectable(int index) const { return !items_[size_t(index)].text.empty(); }

int MenuBar::popupWidth(const MenuItem& owner) const {
  int widest = 0;
  for (const MenuItem& item : owner.children) widest = std::max(widest, textWidth(parseMnemonic(item.text).shown));
  // The widest label of 40 pixels gives 6 + 18 + 40 + 18 = 82.
  return 2 * kPopupBorder + kCheckColumn + widest + kArrowColumn;
}

int MenuBar::popupHeight(const MenuItem& owner) const {
  int height = 2 * kPopupBorder;
  // The File pop-up is 6 + 18 + 18 + 8 + 18 = 68 pixels tall: two pop-ups, a separator and Exit.
  for (const MenuItem& item : owner.children) height += itemHeight(item);
  return height;
}

Rect MenuBar::popupItemRect(const OpenPopup& popup, int index) const {
  int y = popup.rect.y + kPopupBorder;
  for (int i = 0; i < index; ++i) y += itemHeight(popup.owner->children[size_t(i)]);
  return Rect{popup.rect.x + kPopupBorder, y, popup.rect.width - 2 * kPopupBorder,
              itemHeight(popup.owner->children[size_t(index)])};
}

// Only y is tested here; callers first check that the point lies in popup.rect.
int MenuBar::popupItemAt(const OpenPopup& popup, int y) const {
  for (int i = 0; i < int(popup.owner->children.size()); ++i) {
    const Rect item = popupItemRect(popup, i);
    if (y >= item.y && y < item.bottom()) return i;
  }
  return -1;
}

bool MenuBar::onOpenPopup(int x, int y) const {
  return std::any_of(popups_.begin(), popups_.end(), [&](const OpenPopup& popup) { return popup.rect.contains(x, y); });
}

// State ---------------------------------------------------------------------

void MenuBar::close() {
  active_ = false;
  pressed_ = false;
  barSelection_ = -1;
  popups_.clear();
}

static int firstSelectable(const MenuItem& owner) {
  for (int i = 0; i < int(owner.children.size()); ++i) {
    if (selectable(owner.children[size_t(i)])) return i;
  }
  return -1;
}

void MenuBar::selectBar(int index, bool openPopup, bool selectFirst) {
  active_ = true;
  barSelection_ = index;
  // Any open pop-ups are dropped first, so only the new bar item's pop-up can be showing.
  popups_.clear();
  MenuItem& item = items_[size_t(index)];
  if (!openPopup || item.kind != MenuItem::Kind::Popup) return;
  OpenPopup shown{&item, {}, selectFirst ? firstSelectable(item) : -1};
  const Rect bar = barItemRect(index);
  const int width = popupWidth(item);
  const int height = popupHeight(item);
  // The pop-up opens under the bar item but is pushed left when it would pass the window's right
  // edge, and moved up when it would pass the bottom.
  shown.rect = Rect{std::max(0, std::min(bar.x, areaWidth_ - width)), kHeight, width, height};
  if (shown.rect.bottom() > areaHeight_) shown.rect.y = std::max(0, areaHeight_ - height);
  popups_.push_back(shown);
}

void MenuBar::openSubmenu(size_t level, int index, bool selectFirst) {
  // Deeper pop-ups are cut off first, so at most one submenu hangs from each level.
  popups_.resize(level + 1);
  popups_[level].selected = index;
  MenuItem& item = popups_[level].owner->children[size_t(index)];
  const Rect parent = popups_[level].rect;
  const Rect row = popupItemRect(popups_[level], index);
  const int width = popupWidth(item);
  const int height = popupHeight(item);
  // The submenu overlaps its parent's border, and its first row lines up with the parent row that
  // opened it. When it would pass the right edge, it flips to the parent's left side.
  Rect rect{parent.right() - kPopupBorder, row.y - kPopupBorder, width, height};
  if (rect.right() > areaWidth_) rect.x = std::max(0, parent.x - width + kPopupBorder);
  if (rect.bottom() > areaHeight_) rect.y = std::max(0, areaHeight_ - height);
  popups_.push_back(OpenPopup{&item, rect, selectFirst ? firstSelectable(item) : -1});
}

void MenuBar::moveBar(int step) {
  const int count = int(items_.size());
  int index = barSelection_;
  do {
    index = (index + step + count) % count;
  } while (!barItemSelectable(index) && index != barSelection_);
  const bool wasOpen = !popups_.empty();
  // An open pop-up stays open and gets its first item highlighted, so arrowing along the bar keeps
  // the menus showing.
  selectBar(index, wasOpen, wasOpen);
}

void MenuBar::movePopup(int step) {
  OpenPopup& popup = popups_.back();
  const int count = int(popup.owner->children.size());
  if (count == 0) return;
  // With nothing highlighted, Down starts from the first row and Up from the last.
  int index = popup.selected < 0 ? (step > 0 ? -1 : count) : popup.selected;
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    if (selectable(popup.owner->children[size_t(index)])) break;
  }
  popup.selected = index;
}

std::optional<uint32_t> MenuBar::choose(MenuItem& item) {
  // The id is read before close() resets the state, so the menu is already shut when the caller
  // gets it.
  const uint32_t id = item.id;
  close();
  return id;
}

// Mouse -----------------------------------------------------------------------

std::optional<uint32_t> MenuBar::pointerDown(int x, int y) {
  if (active_) {
    // Innermost first: a press on a pop-up only starts tracking, and the choice waits for
    // pointerUp.
    for (size_t level = popups_.size(); level-- > 0;) {
      if (popups_[level].rect.contains(x, y)) {
        pressed_ = true;
        pointerMove(x, y);
        return std::nullopt;
      }
    }
  }
  const int bar = barItemAt(x, y);
  // A click away from the bar and from every pop-up closes the whole menu.
  if (bar < 0) {
    close();
    return std::nullopt;
  }
  if (active_ && !popups_.empty() && barSelection_ == bar) {
    close();  // a second click on an open pop-up's title closes it
    return std::nullopt;
  }
  selectBar(bar, true, false);
  pressed_ = true;
  return std::nullopt;
}

void MenuBar::pointerMove(int x, int y) {
  if (!active_) return;
  for (size_t level = popups_.size(); level-- > 0;) {
    OpenPopup& popup = popups_[level];
    if (!popup.rect.contains(x, y)) continue;
    const int index = popupItemAt(popup, y);
    // The borders and separators of a pop-up are not valid rows, so hovering on them closes deeper
    // submenus and clears the highlight.
    const bool valid = index >= 0 && selectable(popup.owner->children[size_t(index)]);
    if (!valid) {
      popups_.resize(level + 1);
      popups_[level].selected = -1;
      return;
    }
    MenuItem& item = popup.owner->children[size_t(index)];
    const bool ownsNext = level + 1 < popups_.size() && popups_[level + 1].owner == &item;
    if (opensSubmenu(item)) {
      if (!ownsNext) openSubmenu(level, index, false);
      // Hovering opens a submenu with nothing highlighted. A submenu that is already open for this
      // row keeps its highlight.
      popups_[level + 1].selected = ownsNext ? popups_[level + 1].selected : -1;
    } else {
      popups_.resize(level + 1);
    }
    popups_[level].selected = index;
    return;
  }
  const int bar = barItemAt(x, y);
  // Sliding to another bar item switches menus only while one is open or the button is held.
  if (bar >= 0 && bar != barSelection_ && (!popups_.empty() || pressed_)) {
    selectBar(bar, true, false);
    return;
  }
  // Off every pop-up: the innermost one loses its highlight.
  if (!popups_.empty() && bar < 0) popups_.back().selected = -1;
}

std::optional<uint32_t> MenuBar::pointerUp(int x, int y) {
  pressed_ = false;
  if (!active_) return std::nullopt;
  for (size_t level = popups_.size(); level-- > 0;) {
    OpenPopup& popup = popups_[level];
    if (!popup.rect.contains(x, y)) continue;
    const int index = popupItemAt(popup, y);
    if (index < 0) return std::nullopt;
    MenuItem& item = popup.owner->children[size_t(index)];
    // Releasing on a separator, a disabled item or a pop-up item leaves the menu open.
    if (item.kind == MenuItem::Kind::Command && item.enabled) return choose(item);
    return std::nullopt;
  }
  const int bar = barItemAt(x, y);
  // A bar item that is itself a command acts on release only if it was pressed too. A disabled one
  // just closes the menu.
  if (bar >= 0 && bar == barSelection_ && items_[size_t(bar)].kind == MenuItem::Kind::Command) {
    if (items_[size_t(bar)].enabled) return choose(items_[size_t(bar)]);
    close();
  }
  return std::nullopt;
}

// Keyboard --------------------------------------------------------------------

void MenuBar::toggleBarSelection() {
  if (active_) {
    close();
    return;
  }
  for (int i = 0; i < int(items_.size()); ++i) {
    if (barItemSelectable(i)) {
      // The first selectable bar item gets the highlight, but its pop-up stays closed until Down
      // or Enter.
      selectBar(i, false, false);
      return;
    }
  }
}

std::optional<uint32_t> MenuBar::openByMnemonic(char letter) {
  const char wanted = char(std::tolower(static_cast<unsigned char>(letter)));
  for (int i = 0; i < int(items_.size()); ++i) {
    MenuItem& item = items_[size_t(i)];
    // The first bar item whose mnemonic letter matches wins. A pop-up opens with its first
    // selectable item highlighted.
    if (parseMnemonic(item.text).key != wanted) continue;
    if (item.kind == MenuItem::Kind::Popup) {
      selectBar(i, true, true);
      return std::nullopt;
    }
    if (item.enabled) return choose(item);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<uint32_t> MenuBar::key(UiKey key, char letter) {
  if (!active_) return std::nullopt;
  // active_ is only set by selectBar, so barSelection_ indexes a real item here.
  MenuItem& barItem = items_[size_t(barSelection_)];
  switch (key) {
    case UiKey::Left:
      // Left closes a nested submenu. At the top-level pop-up or on the bar, it moves to the
      // previous bar item instead.
      if (popups_.size() >= 2) {
        popups_.pop_back();
      } else {
        moveBar(-1);
      }
      break;
    case UiKey::Right: {
      const MenuItem* selected = selectedPopupItem();
      // Right opens the highlighted row's submenu when it has one; otherwise it moves to the next
      // bar item.
      if (selected && opensSubmenu(*selected)) {
        activatePopupItem(popups_.back().selected);
      } else {
        moveBar(+1);
      }
      break;
    }
    case UiKey::Up:
    case UiKey::Down:
      if (popups_.empty()) {
        if (barItem.kind == MenuItem::Kind::Popup) selectBar(barSelection_, true, true);
      } else {
        movePopup(key == UiKey::Down ? +1 : -1);
      }
      break;
    case UiKey::Enter: {
      if (popups_.empty()) {
        if (barItem.kind == MenuItem::Kind::Popup) {
          selectBar(barSelection_, true, true);
        } else if (barItem.enabled) {
          return choose(barItem);
        } else {
          close();
        }
        break;
      }
      if (popups_.back().selected < 0) break;
      return activatePopupItem(popups_.back().selected);
    }
    case UiKey::Escape:
      // Escape steps back one level at a time: it closes the innermost pop-up, and once none is
      // left it deactivates the bar.
      if (popups_.empty()) {
        close();
      } else {
        popups_.pop_back();
      }
      break;
    case UiKey::Letter: {
      if (popups_.empty()) return openByMnemonic(letter);
      const std::vector<MenuItem>& children = popups_.back().owner->children;
      const char wanted = char(std::tolower(static_cast<unsigned char>(letter)));
      for (int i = 0; i < int(children.size()); ++i) {
        // wanted is tested as well, because items without a mnemonic have key 0, and a 0 letter
        // must not match them.
        if (wanted && parseMnemonic(children[size_t(i)].text).key == wanted) return activatePopupItem(i);
      }
      break;
    }
  }
  return std::nullopt;
}

std::optional<uint32_t> MenuBar::activatePopupItem(int index) {
  MenuItem& item = popups_.back().owner->children[size_t(index)];
  if (opensSubmenu(item)) {
    // A submenu opened from the keyboard highlights its first item, unlike one opened by hovering.
    openSubmenu(popups_.size() - 1, index, true);
  } else if (item.kind == MenuItem::Kind::Command && item.enabled) {
    return choose(item);
  }
  return std::nullopt;
}

// Drawing -----------------------------------------------------------------------

void MenuBar::drawBar(Canvas& canvas) const {
  canvas.fill(Rect{0, 0, areaWidth_, kHeight}, kFace);
  for (int i = 0; i < int(items_.size()); ++i) {
    const MenuItem& item = items_[size_t(i)];
    // Empty-text items draw nothing, so the spacers show only as gaps in the bar.
    if (item.text.empty()) continue;
    const Rect rect = barItemRect(i);
    const MnemonicText label = parseMnemonic(item.text);
    const int textX = rect.x + kBarPadding;
    const int textY = (kHeight - kLineHeight) / 2;
    const bool highlighted = active_ && barSelection_ == i;
    if (highlighted) canvas.fill(Rect{rect.x, 1, rect.width, kHeight - 2}, kSelection);
    if (!item.enabled) {
      // A disabled item gets the etched look, but the highlight copy is left out over the
      // selection colour.
      if (!highlighted) canvas.mnemonicText(textX + 1, textY + 1, label, kHighlight);
      canvas.mnemonicText(textX, textY, label, kShadow);
    } else {
      canvas.mnemonicText(textX, textY, label, highlighted ? kSelectedText : kText);
    }
  }
}

void MenuBar::drawPopup(Canvas& canvas, const OpenPopup& popup) const {
  canvas.fill(popup.rect, kFace);
  canvas.raisedFrame(popup.rect);
  for (int i = 0; i < int(popup.owner->children.size()); ++i) {
    const MenuItem& item = popup.owner->children[size_t(i)];
    const Rect row = popupItemRect(popup, i);
    if (item.kind == MenuItem::Kind::Separator) {
      // The separator is two lines around the middle of its 8-pixel row: shadow at y + 3 and
      // highlight at y + 4.
      const int middle = row.y + row.height / 2 - 1;
      canvas.horizontalLine(row.x, middle, row.width, kShadow);
      canvas.horizontalLine(row.x, middle + 1, row.width, kHighlight);
      continue;
    }
    const bool highlighted = popup.selected == i;
    if (highlighted) canvas.fill(row, kSelection);
    uint32_t ink = highlighted ? kSelectedText : kText;
    if (!item.enabled) {
      ink = kShadow;
      if (!highlighted) {
        const Rect etched{row.x + 1, row.y + 1, row.width, row.height};
        // For disabled items, the highlight copy of the label and check mark goes first, one pixel
        // down and right, and the shadow ink goes over it.
        canvas.mnemonicText(etched.x + kCheckColumn, etched.y + 1, parseMnemonic(item.text), kHighlight);
        if (item.checked) drawCheckMark(canvas, etched.x + 6, etched.y + 5, kHighlight);
      }
    }
    canvas.mnemonicText(row.x + kCheckColumn, row.y + 1, parseMnemonic(item.text), ink);
    if (item.checked) drawCheckMark(canvas, row.x + 6, row.y + 5, ink);
    if (item.kind == MenuItem::Kind::Popup) drawArrow(canvas, row.right() - 10, row.y + 5, ink);
  }
}

void MenuBar::drawPopups(Canvas& canvas) const {
  // Drawn from the top-level pop-up inward, so each submenu covers the parent it overlaps.
  for (const OpenPopup& popup : popups_) drawPopup(canvas, popup);
}

}  // namespace rk::desktop
