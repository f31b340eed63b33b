/*
 * Wraps a settings store so that each value read or written through its keys is passed to a
 * callback as the fields of a `store` event. TracedStore wraps each key that createKey or openKey
 * returns in a TracedKey. The key makes its call on the inner key first and then reports the
 * result, which it returns unchanged.
 */
#include "platform/headless/traced_settings_store.hpp"

#include <nlohmann/json.hpp>

namespace rk {
namespace {

void report(const StoreTrace& trace, const char* op, const std::string& name, const StoreResult& result) {
  // size is whatever the inner call reported, and error is added only when the call failed.
  nlohmann::ordered_json fields = {{"op", op}, {"name", name}, {"size", result.size}};
  if (!result.ok()) fields["error"] = result.error;
  trace(fields);
}

class TracedKey final : public SettingsKey {
 public:
  TracedKey(std::unique_ptr<SettingsKey> inner, const StoreTrace& trace)
      : inner_(std::move(inner)), trace_(trace) {}

  StoreResult setValue(const std::string& name, std::span<const uint8_t> bytes) override {
    const StoreResult result = inner_->setValue(name, bytes);
    report(trace_, "write", name, result);
    return result;
  }
  StoreResult queryValue(const std::string& name, std::span<uint8_t> buffer) override {
    const StoreResult result = inner_->queryValue(name, buffer);
    report(trace_, "read", name, result);
    return result;
  }
  // Peeks and flushes go straight through without a report, so only queryValue and setValue show
  // up in the trace.
  StoreResult peekValue(const std::string& name, std::span<uint8_t> buffer) override {
    return inner_->peekValue(name, buffer);
  }
  StoreResult flush() override { return inner_->flush(); }

 private:
  std::unique_ptr<SettingsKey> inner_;
  // Each key holds its own copy of the callback.
  StoreTrace trace_;
};

class TracedStore final : public SettingsStore {
 public:
  TracedStore(std::unique_ptr<SettingsStore> inner, StoreTrace trace)
      : inner_(std::move(inner)), trace_(std::move(trace)) {}

  std::unique_ptr<SettingsKey> createKey(const std::string& path, StoreResult* result) override {
    return wrap(inner_->createKey(path, result));
  }
  std::unique_ptr<SettingsKey> openKey(const std::string& path, StoreResult* result) override {
    return wrap(inner_->openKey(path, result));
  }

 private:
  std::unique_ptr<SettingsKey> wrap(std::unique_ptr<SettingsKey> key) {
    // A key that could not be made stays null; the reason is whatever the inner store wrote to
    // result.
    if (!key) return nullptr;
    return std::make_unique<TracedKey>(std::move(key), trace_);
  }

  std::unique_ptr<SettingsStore> inner_;
  StoreTrace trace_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeTracedSettingsStore(std::unique_ptr<SettingsStore> inner,
                                                       StoreTrace trace) {
  return std::make_unique<TracedStore>(std::move(inner), std::move(trace));
}

}  // namespace rk
