/*
 * Builds the texts of the SAVE and LOAD menu items from the save slots in the settings store.
 * refreshSlotMenuTexts opens the save key once, peeks the values data1 to data7 and passes each
 * read's status, time and bytes to slotMenuText, which checks the record and formats the item.
 */
#include "shell/slot_menu_texts.hpp"

#include <ctime>
#include <memory>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "resources/menu_ids.hpp"
#include "save/save_record.hpp"
#include "save/save_record_check.hpp"
#include "save/save_slots.hpp"

namespace rk {
namespace {

constexpr int kSlots = 7;

// The local date and time, as a player reads a file's time.
std::string localTime(int64_t seconds) {
  const std::time_t time = std::time_t(seconds);
  std::tm parts{};
  char text[32] = {};
  // On failure the time is "", and slotMenuText then leaves it out.
  if (!localtime_r(&time, &parts) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts) == 0) return "";
  return text;
}

// A '&' in a name is shown, not taken for the underlined letter.
std::string shownInMenu(const std::string& name) {
  std::string shown;
  for (char c : name) {
    shown += c;
    // For example, "R&D" becomes "R&&D".
    if (c == '&') shown += '&';
  }
  return shown;
}

}  // namespace

std::string slotMenuText(int number, StoreStatus status, int64_t modified, std::span<const uint8_t> record) {
  const std::string item = "FILE_" + std::to_string(number) + "  ";
  if (status == StoreStatus::NotFound) return item + "(empty)";
  // A value that is present but fails the check (by name only) shows as unloadable rather than
  // empty.
  if (status != StoreStatus::Ok || !checkSaveRecord(record, ScenarioLookup::NameOnly).ok())
    return item + "(cannot be loaded)";
  const std::string scenario =
      readNameField(record.data() + kSaveScenarioNameOffset, kSaveMusicNameOffset - kSaveScenarioNameOffset);
  const std::string when = localTime(modified);
  return item + (when.empty() ? "" : when + "  ") + shownInMenu(scenario);
}

void refreshSlotMenuTexts(EngineContext& context) {
  StoreResult opened;
  const std::unique_ptr<SettingsKey> key = context.window->settingsStore().openKey(saveKeyPath(context), &opened);
  for (int slot = 0; slot < kSlots; ++slot) {
    SaveRecord record{};
    // A failed open gives every slot the open's status, so a missing key shows seven "(empty)"
    // items.
    StoreResult read = opened;
    if (key) read = key->peekValue("data" + std::to_string(slot + 1), record);
    const std::string text = slotMenuText(slot + 1, read.status, read.modified,
                                          std::span<const uint8_t>(record.data(), read.ok() ? read.size : 0));
    context.window->setMenuItemText(kCmdSaveSlot[slot], text);
    context.window->setMenuItemText(kCmdLoadSlot[slot], text);
  }
}

}  // namespace rk
