// The window's fixed menu: the bar along the top of the window and its
// pop-ups, with check marks and grey items, run by the mouse and by the
// keyboard (Alt + the underlined letter, arrows, Enter, Escape).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_ui/desktop_canvas.hpp"
#include "platform/window_ui/ui_keys.hpp"

namespace rk::desktop {

struct MenuItem {
  enum class Kind { Command, Popup, Separator };
  Kind kind = Kind::Command;
  std::string text;  // Shift-JIS, '&' marks the mnemonic
  uint32_t id = 0;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> children;
};

// The game's menu as it is at start.
std::vector<MenuItem> gameMenu();

class MenuBar {
 public:
  static constexpr int kHeight = 20;

  // areaWidth and areaHeight: the space the pop-ups may use (below and beside the bar).
  MenuBar(std::vector<MenuItem> items, int areaWidth, int areaHeight);
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  // By command identifier, the first item in menu order; unknown ones are ignored.
  void setChecked(uint32_t id, bool checked);
  void setEnabled(uint32_t id, bool enabled);
  // An open pop-up keeps its width until it opens again.
  void setText(uint32_t id, const std::string& text);
  const MenuItem* find(uint32_t id) const;

  // True while the menu has the input: a bar item selected or a pop-up open.
  bool active() const { return active_; }
  int selectedBarItem() const { return active_ ? barSelection_ : -1; }
  int openPopupCount() const { return int(popups_.size()); }
  // The selected item of the innermost open pop-up, or null.
  const MenuItem* selectedPopupItem() const;

  // Where things are, in window coordinates.
  Rect barItemRect(int index) const;
  Rect openPopupItemRect(int level, int index) const { return popupItemRect(popups_[size_t(level)], index); }

  bool onBar(int x, int y) const { return y >= 0 && y < kHeight && x >= 0 && x < areaWidth_; }
  bool onOpenPopup(int x, int y) const;

  // Mouse, in window coordinates (the bar at y 0). A chosen command's
  // identifier is returned; the menu is closed then.
  std::optional<uint32_t> pointerDown(int x, int y);
  void pointerMove(int x, int y);
  std::optional<uint32_t> pointerUp(int x, int y);

  // Alt pressed and released alone (or F10): selects the first bar item, or leaves the menu.
  void toggleBarSelection();
  // Alt + letter: opens that pop-up, or chooses a command on the bar.
  std::optional<uint32_t> openByMnemonic(char letter);
  std::optional<uint32_t> key(UiKey key, char letter = 0);
  void close();

  // The bar goes under everything; the open pop-ups over the choice dialog.
  void drawBar(Canvas& canvas) const;
  void drawPopups(Canvas& canvas) const;

 private:
  struct OpenPopup {
    MenuItem* owner = nullptr;  // the item whose children are shown
    Rect rect;
    int selected = -1;
  };

  int barItemAt(int x, int y) const;
  bool barItemSelectable(int index) const;
  int popupItemAt(const OpenPopup& popup, int y) const;
  Rect popupItemRect(const OpenPopup& popup, int index) const;
  int popupWidth(const MenuItem& owner) const;
  int popupHeight(const MenuItem& owner) const;

  void selectBar(int index, bool openPopup, bool selectFirst);
  void openSubmenu(size_t level, int index, bool selectFirst);
  void moveBar(int step);
  void movePopup(int step);
  std::optional<uint32_t> choose(MenuItem& item);
  // Enter or the letter on an item of the innermost pop-up: a submenu opens
  // with its first item selected, a command is chosen, a grey item does nothing.
  std::optional<uint32_t> activatePopupItem(int index);
  MenuItem* find(std::vector<MenuItem>& items, uint32_t id);

  void drawPopup(Canvas& canvas, const OpenPopup& popup) const;

  std::vector<MenuItem> items_;
  int areaWidth_;
  int areaHeight_;
  bool active_ = false;
  int barSelection_ = -1;
  bool pressed_ = false;   // a mouse button went down on the menu and is held
  std::vector<OpenPopup> popups_;
};

}  // namespace rk::desktop
