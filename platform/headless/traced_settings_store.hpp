// The headless backend's settings store: the folder store under the folder a
// run was given, with every read and write reported as a `store` trace event.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/settings_store.hpp"

namespace rk {

// Receives the fields of one `store` event: op, name, size (and error when it failed).
using StoreTrace = std::function<void(const nlohmann::ordered_json& fields)>;

std::unique_ptr<SettingsStore> makeTracedSettingsStore(std::unique_ptr<SettingsStore> inner,
                                                       StoreTrace trace);

}  // namespace rk
