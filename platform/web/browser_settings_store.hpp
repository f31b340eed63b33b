// The saves in the browser: the folder store on a folder that the page keeps
// in the browser's database (IndexedDB), one folder, and one database, for
// each story. A value written is handed to the database at once.
#pragma once

#include <memory>
#include <string>

#include "platform/settings_store.hpp"

namespace rk {

std::unique_ptr<SettingsStore> makeBrowserSettingsStore(const std::string& root);

}  // namespace rk
