// The web player: the entry function on the browser backend, story after
// story as the page gives them (the demo, a story at ?story=URL, or a folder
// the player chose).
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/cp932_text.hpp"
#include "platform/web/browser_settings_store.hpp"
#include "platform/web/json_fields.hpp"
#include "platform/web/page.hpp"
#include "platform/web/web_platform.hpp"
#include "shell/entry.hpp"
#include "tools/import_saves/registry_export.hpp"

namespace {

constexpr size_t kSlotSize = 2088;
constexpr int kSlots = 7;

std::string numberList(const int32_t (&values)[256]) {
  std::string list = "[";
  for (int i = 0; i < 256; ++i) list += (i ? "," : "") + std::to_string(values[i]);
  return list + "]";
}

// Saves from a registry editor export (as rinkaden-import-saves takes them):
// each slot that holds a whole save record replaces the one in the store.
int importSaves(rk::SettingsStore& store, std::span<const uint8_t> file) {
  const rk::registry::RegistryKeyValues found = rk::registry::readRegistryKey(file, "Software\\vask\\Rinkaden");
  if (!found.keyFound) return -1;
  rk::StoreResult result;
  const auto key = store.createKey("software\\vask\\Rinkaden", &result);
  if (!key) return -1;
  int imported = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string name = "data" + std::to_string(slot);
    const auto value = found.values.find(name);
    if (value == found.values.end() || !value->second.problem.empty() || value->second.bytes.size() != kSlotSize)
      continue;
    if (key->setValue(name, value->second.bytes).ok()) ++imported;
  }
  return imported;
}

}  // namespace

int main() {
  rk::web::StoryPlace place;
  while (rk::web::nextStory(place)) {
    if (chdir(place.folder.c_str()) != 0) continue;
    rk::RunReport report;
    {
      rk::WebPlatform platform(rk::makeBrowserSettingsStore(place.saves), importSaves);
      rk::WinMain(platform, &report);
    }
    std::string fields = rk::web::JsonFields()
                             .number("result", report.scenarioResult)
                             .text("scenario", rk::utf8FromCp932(report.scenarioName))
                             .text("music", rk::utf8FromCp932(report.musicName))
                             .json();
    fields += ",\"flags\":" + numberList(report.flags) + ",\"eventSeen\":" + numberList(report.eventSeen);
    rk::web::event("end", fields);
  }
  return 0;
}
