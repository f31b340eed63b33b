// The pages the player has read, per story, kept across runs so that Tab can
// skip what was read before and stop at the first new page.
//
// A page is its scenario file and the script position of its click wait. A
// story is the name of its folder and the bytes of its seen0.snr: the list is
// the value named by a hash of both, under the key "rinkaden\read" of the
// backend's read-pages store ($XDG_DATA_HOME/rinkaden/read/), written
// atomically like the save slots. A text value, one page a line:
//
//   rinkaden read pages 1
//   1234 seen1.snr
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace rk {

struct EngineContext;
class SettingsStore;
struct StoreResult;

class ReadPages {
 public:
  // At most this many pages are kept; later ones are not remembered.
  static constexpr size_t kLargestCount = 50000;

  // True when the page was read before (in this run or an earlier one); it counts as read from now.
  bool markRead(const std::string& scenario, uint32_t offset);
  bool contains(const std::string& scenario, uint32_t offset) const;

  std::string format() const;
  // False, leaving the pages as they were, for a text that is not such a list.
  bool parse(std::string_view text);

  // Loads the story's list from the context's backend and has the context
  // tell it of each page reached (and stop a skip at a new one).
  void connect(EngineContext& context);
  // Writes what changed; at the end of the run.
  void save();

 private:
  void pageReached(EngineContext& context, size_t offset);
  // The one warning of a store that cannot be used; nothing is written after it.
  void fail(const StoreResult& result);

  std::set<std::pair<std::string, uint32_t>> pages_;
  SettingsStore* store_ = nullptr;
  std::string valueName_;  // the story's hash
  bool changed_ = false;
  bool failed_ = false;  // told once; the pages are then only kept for this run
};

}  // namespace rk
