/*
 * Keeps the set of pages read in one story, loads it from the backend's read-pages store and
 * writes it back as text. connect installs the context's pageReached callback. That callback marks
 * each page, ends a skip at a new page and saves unless fast-forward is on. After a failed load or
 * save, failed_ stops all writing, so the set then lasts only for this run.
 */
#include "shell/read_pages.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "platform/settings_store.hpp"
#include "shell/player_keys.hpp"

namespace rk {
namespace {

constexpr const char* kKey = "rinkaden\\read";
constexpr std::string_view kHeader = "rinkaden read pages 1\n";
// A line holds at most 10 offset digits, a space, the name and a newline, so the value buffer is
// 50000 × (64 + 12) + 64 = 3,800,064 bytes.
constexpr size_t kLongestName = 64;
// Room for kLargestCount lines of the longest names.
constexpr size_t kLargestValue = ReadPages::kLargestCount * (kLongestName + 12) + 64;

// FNV-1a, 64 bits: enough to tell the player's stories apart.
uint64_t hashed(uint64_t hash, std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

// The story's value name: a hash of its folder's name and its first scenario file.
std::string storyValueName() {
  const std::string folder = std::filesystem::current_path().filename().string();
  // The size + 1 takes in the terminating zero, so the folder name ends before the file's bytes
  // begin: folder "ab" with a file starting "c" hashes differently from folder "a" with a file
  // starting "bc".
  uint64_t hash = hashed(0xcbf29ce484222325ull, std::span(reinterpret_cast<const uint8_t*>(folder.data()), folder.size() + 1));
  InputFile first;
  std::vector<uint8_t> bytes;
  // A missing, empty or unreadable seen0.snr adds no bytes, so the name then rests on the folder
  // alone.
  if (first.open("seen0.snr", kScenarioFileLimit) && first.size() > 0) {
    bytes.resize(size_t(first.size()));
    if (!first.read(bytes.data(), bytes.size())) bytes.clear();
  }
  hash = hashed(hash, bytes);
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

bool usableName(std::string_view name) {
  // Each name is one line of the stored text, so a newline or zero byte is refused here rather
  // than breaking parse later.
  return !name.empty() && name.size() <= kLongestName && name.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

}  // namespace

bool ReadPages::markRead(const std::string& scenario, uint32_t offset) {
  // A page with an unusable name or past the limit is never stored, so it reads as new every time
  // and stops a skip.
  if (contains(scenario, offset)) return true;
  if (pages_.size() < kLargestCount && usableName(scenario)) {
    pages_.emplace(scenario, offset);
    changed_ = true;
  }
  return false;
}

bool ReadPages::contains(const std::string& scenario, uint32_t offset) const {
  return pages_.contains({scenario, offset});
}

std::string ReadPages::format() const {
  std::string text(kHeader);
  for (const auto& [scenario, offset] : pages_) text += std::to_string(offset) + " " + scenario + "\n";
  return text;
}

bool ReadPages::parse(std::string_view text) {
  if (!text.starts_with(kHeader)) return false;
  text.remove_prefix(kHeader.size());
  std::set<std::pair<std::string, uint32_t>> pages;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t space = line.find(' ');
    // UINT32_MAX has 10 digits, and 10 digits cannot overflow the uint64_t; "4294967296 x" passes
    // this test but fails the range check below.
    if (space == 0 || space == std::string_view::npos || space > 10) return false;
    uint64_t offset = 0;
    for (char c : line.substr(0, space)) {
      if (c < '0' || c > '9') return false;
      offset = offset * 10 + uint64_t(c - '0');
    }
    const std::string_view name = line.substr(space + 1);
    if (offset > UINT32_MAX || !usableName(name) || pages.size() == kLargestCount) return false;
    pages.emplace(std::string(name), uint32_t(offset));
  }
  // Building a local set leaves pages_ untouched on every early false.
  pages_ = std::move(pages);
  return true;
}

void ReadPages::connect(EngineContext& context) {
  context.pageReached = [this, &context](size_t offset) { pageReached(context, offset); };
  store_ = context.window->readPagesStore();
  if (!store_) return;
  valueName_ = storyValueName();
  StoreResult result;
  const std::unique_ptr<SettingsKey> key = store_->openKey(kKey, &result);
  if (key) {
    std::vector<uint8_t> bytes(kLargestValue);
    result = key->queryValue(valueName_, bytes);
    // A value that reads but does not parse becomes a failure, so the damaged list is never
    // overwritten.
    if (result.ok() && !parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), result.size)))
      result = StoreResult{StoreStatus::Failed, 0, "the list of read pages is damaged"};
  }
  // NotFound, from the key or the value, is a first run of this story, not an error.
  if (result.status != StoreStatus::NotFound && !result.ok()) fail(result);
}

void ReadPages::save() {
  if (!changed_ || !store_ || failed_) return;
  StoreResult result;
  const std::unique_ptr<SettingsKey> key = store_->createKey(kKey, &result);
  if (key) {
    const std::string text = format();
    result = key->setValue(valueName_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // changed_ is cleared only on success; after a failure it stays true, but failed_ blocks every
  // later write.
  if (result.ok()) {
    changed_ = false;
    return;
  }
  fail(result);
}

void ReadPages::fail(const StoreResult& result) {
  failed_ = true;
  std::fprintf(stderr, "rinkaden: the pages read are not remembered (%s); skipping them works for this run only\n",
               result.error.c_str());
}

void ReadPages::pageReached(EngineContext& context, size_t offset) {
  const std::string scenario = readNameField(context.scenarioName);
  // An offset beyond 32 bits cannot be stored, so it counts as new and is not marked.
  const bool readBefore = offset <= UINT32_MAX && markRead(scenario, uint32_t(offset));
  if (readBefore) return;
  // A new page ends skipping; fast-forward then stays on only while Ctrl is held.
  if (context.skipRead) {
    context.skipRead = 0;
    context.window->skipChanged(false);
    updateFastForward(context);
  }
  // Written as it is read, unless pages fly by under Ctrl (then at the end).
  if (!context.fastForward) save();
}

}  // namespace rk
