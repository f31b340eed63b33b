/*
 * Keeps the checked, enabled and text state of every item of the fixed menu in menu order: save
 * slots, load slots, exit, music, text speeds and help, with two spacers. The constructor builds
 * the list from commandsInMenuOrder; each setter and reader finds an item with a linear search by
 * identifier that stops at the first match.
 */
#include "platform/headless/menu_state.hpp"

#include <iterator>

#include "resources/menu_ids.hpp"

namespace rk {
namespace {

std::vector<uint32_t> commandsInMenuOrder() {
  std::vector<uint32_t> ids(std::begin(kCmdSaveSlot), std::end(kCmdSaveSlot));
  ids.insert(ids.end(), std::begin(kCmdLoadSlot), std::end(kCmdLoadSlot));
  ids.insert(ids.end(), {kCmdExit, kCmdSpacer, kCmdMusicOn, kCmdMusicOff, kCmdSpacer,
                         kCmdTextFast, kCmdTextMedium, kCmdTextSlow, kCmdHelp});
  return ids;
}

}  // namespace

MenuState::MenuState() {
  // Every item starts unchecked, enabled and with an empty text.
  for (uint32_t id : commandsInMenuOrder()) items_.push_back(Item{id, false, true, {}});
  // find stops at the first match, so only the spacer after exit turns grey; the second spacer
  // stays enabled.
  find(kCmdSpacer)->enabled = false;  // the first spacer only
  find(kCmdMusicOn)->checked = true;
  find(kCmdTextSlow)->checked = true;
}

bool MenuState::hasCommand(uint32_t id) {
  // The list is rebuilt on every call; scripts use this check only while they are being parsed.
  for (uint32_t known : commandsInMenuOrder())
    if (known == id) return true;
  return false;
}

bool MenuState::setChecked(uint32_t id, bool checked) {
  Item* item = find(id);
  // Returns false both for an unknown identifier and for a state that is already set.
  if (!item || item->checked == checked) return false;
  item->checked = checked;
  return true;
}

bool MenuState::setEnabled(uint32_t id, bool enabled) {
  Item* item = find(id);
  if (!item || item->enabled == enabled) return false;
  item->enabled = enabled;
  return true;
}

bool MenuState::setText(uint32_t id, const std::string& text) {
  Item* item = find(id);
  if (!item || item->text == text) return false;
  item->text = text;
  return true;
}

bool MenuState::checked(uint32_t id) const {
  const Item* item = find(id);
  return item && item->checked;
}

bool MenuState::enabled(uint32_t id) const {
  const Item* item = find(id);
  return item && item->enabled;
}

MenuState::Item* MenuState::find(uint32_t id) {
  for (Item& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

const MenuState::Item* MenuState::find(uint32_t id) const {
  for (const Item& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace rk
