// The check and grey states of the fixed menu, as the headless backend keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rk {

class MenuState {
 public:
  // Every command item of the menu in menu order, in its state at start.
  MenuState();

  static bool hasCommand(uint32_t id);

  // Items are found by command identifier, the first one in menu order
  // (the two spacers share 65535; the first is grey). Unknown identifiers are
  // ignored. Both return true when the item's state changed.
  bool setChecked(uint32_t id, bool checked);
  bool setEnabled(uint32_t id, bool enabled);
  // Texts are Shift-JIS; an item whose text was never set has "".
  bool setText(uint32_t id, const std::string& text);

  bool checked(uint32_t id) const;
  bool enabled(uint32_t id) const;

 private:
  struct Item {
    uint32_t id = 0;
    bool checked = false;
    bool enabled = true;
    std::string text;
  };
  Item* find(uint32_t id);
  const Item* find(uint32_t id) const;

  std::vector<Item> items_;
};

}  // namespace rk
