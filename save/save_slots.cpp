/*
 * Saves and loads the File menu's slots through the platform's settings store, one value per slot
 * under a key built from the title. Each action asks the player first. Any failure is shown in a
 * message box, and the state is then left unchanged. A load reads the value into a record-sized
 * buffer and has checkSaveRecord judge the bytes it actually received. Only then does
 * readSaveRecord copy them into the story fields, and loadRequested is raised so that the engine
 * carries out the load later.
 */
#include "save/save_slots.hpp"

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "platform/cp932_text.hpp"
#include "platform/settings_store.hpp"
#include "resources/messages.hpp"
#include "save/save_record.hpp"
#include "save/save_record_check.hpp"

namespace rk {
namespace {

// The failed-save line is followed on a new line by the store's reason, converted so that it shows
// in the code page 932 box.
void tellSaveFailed(EngineContext& context, const StoreResult& why) {
  // The reason comes from the machine, in UTF-8 (a folder's name, say).
  showMessage(context, std::string(kMsgSaveFailed) + "\n" + cp932FromUtf8(why.error),
              kMbOk | kMbIconExclamation);
}

void tellNoSaveData(EngineContext& context) {
  showMessage(context, kMsgNoSaveData, kMbOk | kMbIconInformation);
}

// Why a slot is not loaded, in the box the load has always used: a line that
// says what is wrong, then the size, the reason or the name in question.
void tellNotLoaded(EngineContext& context, const char* what, const std::string& detail) {
  // The fixed line and the detail share one box, separated by a newline.
  showMessage(context, std::string(what) + "\n" + detail, kMbOk | kMbIconInformation);
}

void tellUnreadable(EngineContext& context, const StoreResult& why) {
  tellNotLoaded(context, kMsgLoadUnreadable, cp932FromUtf8(why.error));
}

void tellWrongSize(EngineContext& context, size_t size) {
  tellNotLoaded(context, kMsgLoadWrongSize, std::to_string(size) + kMsgLoadSizeUnit);
}

// Each fault gets its own box, and None shows none. A name without an end and an empty scenario
// name share the same detail-free broken-data box.
void tellRefused(EngineContext& context, const SaveRecordCheck& check) {
  switch (check.fault) {
    case SaveRecordFault::None:
      return;
    case SaveRecordFault::WrongSize:
      return tellWrongSize(context, check.size);
    case SaveRecordFault::NameNotEnded:
    case SaveRecordFault::NoScenarioName:
      showMessage(context, kMsgLoadBroken, kMbOk | kMbIconInformation);
      return;
    case SaveRecordFault::NameOutsideStory:
      return tellNotLoaded(context, kMsgLoadNameOutside, check.name);
    case SaveRecordFault::ScenarioMissing:
      return tellNotLoaded(context, kMsgLoadScenarioMissing, check.name);
  }
}

}  // namespace

std::string saveKeyPath(const EngineContext& context) {
  return "software\\vask\\" + readNameField(context.title);
}

void saveSlot(EngineContext& context, const char* valueName) {
  if (showMessage(context, kMsgSavePrompt, kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  SettingsStore& store = context.window->settingsStore();
  StoreResult result;
  // createKey makes the key on the first save. loadSlot only opens it, so a game that was never
  // saved reads as having no data.
  const std::unique_ptr<SettingsKey> key = store.createKey(saveKeyPath(context), &result);
  if (!key) return tellSaveFailed(context, result);
  const SaveRecord record = makeSaveRecord(context);
  result = key->setValue(valueName, record);
  // The flush runs only after a successful write, so the reason reported is that of the first step
  // that failed.
  if (result.ok()) result = key->flush();
  if (!result.ok()) tellSaveFailed(context, result);
}

void loadSlot(EngineContext& context, const char* valueName) {
  if (showMessage(context, kMsgLoadPrompt, kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  SettingsStore& store = context.window->settingsStore();
  StoreResult result;
  const std::unique_ptr<SettingsKey> key = store.openKey(saveKeyPath(context), &result);
  // A missing key is not an error: it means nothing was saved yet.
  if (!key) return result.status == StoreStatus::NotFound ? tellNoSaveData(context) : tellUnreadable(context, result);
  SaveRecord stored{};
  result = key->queryValue(valueName, stored);
  switch (result.status) {
    case StoreStatus::NotFound:
      return tellNoSaveData(context);
    // The stored value is larger than a record. The size the store reports goes into the
    // wrong-size box.
    case StoreStatus::TooLarge:
      return tellWrongSize(context, result.size);
    case StoreStatus::Failed:
      return tellUnreadable(context, result);
    case StoreStatus::Ok:
      break;
  }
  // Checked whole before any of it reaches the story fields.
  const std::span<const uint8_t> record(stored.data(), result.size);
  // record covers only the result.size bytes the query returned. A shorter value therefore fails
  // the size check instead of being read with the buffer's zero padding.
  const SaveRecordCheck check = checkSaveRecord(record);
  if (!check.ok()) return tellRefused(context, check);
  // checkSaveRecord has already passed the size and NUL checks that readSaveRecord repeats, so
  // this copy takes place.
  readSaveRecord(record, context);
  // The load itself happens later: this only marks it as wanted.
  context.loadRequested = 1;
}

}  // namespace rk
