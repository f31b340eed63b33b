/*
 * Wraps the folder settings store so that the keys it hands out report to the page. BrowserStore
 * creates a folder store on the root and wraps each key that the folder store creates or opens in
 * a BrowserKey. A successful write then passes the value's name and size to the page's database
 * call, and a successful read is sent as a "store" event. Failed calls pass through with their
 * result and report nothing.
 */
#include "platform/web/browser_settings_store.hpp"

#include <utility>

#include "platform/web/json_fields.hpp"
#include "platform/web/page.hpp"

namespace rk {
namespace {

class BrowserKey final : public SettingsKey {
 public:
  explicit BrowserKey(std::unique_ptr<SettingsKey> inner) : inner_(std::move(inner)) {}
  StoreResult setValue(const std::string& name, std::span<const uint8_t> bytes) override {
    const StoreResult result = inner_->setValue(name, bytes);
    // The database call is made only after the folder store has written the value; a failed write
    // skips it and returns the folder store's result unchanged.
    if (result.ok()) web::saveToDatabase(name, result.size);
    return result;
  }
  StoreResult queryValue(const std::string& name, std::span<uint8_t> buffer) override {
    const StoreResult result = inner_->queryValue(name, buffer);
    if (result.ok()) web::event("store", web::JsonFields().text("op", "read").text("name", name).number("size", int64_t(result.size)).json());
    return result;
  }
  StoreResult flush() override { return inner_->flush(); }

 private:
  std::unique_ptr<SettingsKey> inner_;
};

class BrowserStore final : public SettingsStore {
 public:
  explicit BrowserStore(const std::string& root) : inner_(makeFolderSettingsStore(root)) {}
  std::unique_ptr<SettingsKey> createKey(const std::string& path, StoreResult* result) override {
    return wrap(inner_->createKey(path, result));
  }
  std::unique_ptr<SettingsKey> openKey(const std::string& path, StoreResult* result) override {
    return wrap(inner_->openKey(path, result));
  }

 private:
  static std::unique_ptr<SettingsKey> wrap(std::unique_ptr<SettingsKey> key) {
    // When the folder store gives no key, this stays null, so the caller sees the failure through
    // result rather than as a wrapped key.
    return key ? std::make_unique<BrowserKey>(std::move(key)) : nullptr;
  }
  std::unique_ptr<SettingsStore> inner_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeBrowserSettingsStore(const std::string& root) {
  return std::make_unique<BrowserStore>(root);
}

}  // namespace rk
