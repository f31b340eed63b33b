#include "save/save_slots.hpp"

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "platform/cp932_text.hpp"
#include "platform/settings_store.hpp"
#include "resources/messages.hpp"
#include "save/save_record.hpp"

namespace rk {
namespace {

void tellSaveFailed(EngineContext& context, const StoreResult& why) {
  // The reason comes from the machine, in UTF-8 (a folder's name, say).
  showMessage(context, std::string(kMsgSaveFailed) + "\n" + cp932FromUtf8(why.error),
              kMbOk | kMbIconExclamation);
}

void tellNoSaveData(EngineContext& context) {
  showMessage(context, kMsgNoSaveData, kMbOk | kMbIconInformation);
}

}  // namespace

std::string saveKeyPath(const EngineContext& context) {
  return "software\\vask\\" + readNameField(context.title);
}

void saveSlot(EngineContext& context, const char* valueName) {
  if (showMessage(context, kMsgSavePrompt, kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  SettingsStore& store = context.window->settingsStore();
  StoreResult result;
  const std::unique_ptr<SettingsKey> key = store.createKey(saveKeyPath(context), &result);
  if (!key) return tellSaveFailed(context, result);
  const SaveRecord record = makeSaveRecord(context);
  result = key->setValue(valueName, record);
  if (result.ok()) result = key->flush();
  if (!result.ok()) tellSaveFailed(context, result);
}

void loadSlot(EngineContext& context, const char* valueName) {
  if (showMessage(context, kMsgLoadPrompt, kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  SettingsStore& store = context.window->settingsStore();
  const std::unique_ptr<SettingsKey> key = store.openKey(saveKeyPath(context), nullptr);
  if (!key) return tellNoSaveData(context);
  SaveRecord stored{};
  const StoreResult result = key->queryValue(valueName, stored);
  if (!result.ok() || !readSaveRecord(std::span(stored.data(), result.size), context))
    return tellNoSaveData(context);
  context.loadRequested = 1;
}

}  // namespace rk
