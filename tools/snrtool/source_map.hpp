// Where the bytes of an assembled scenario came from: the script line of
// each byte, so that what is found in the scenario can be reported where the
// author wrote it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rk::snr {

class SourceMap {
 public:
  // The bytes from `offset` on came from `line` (from 1), up to the next
  // mark. Marks come in the order of their offsets.
  void mark(size_t offset, size_t line) { marks_.push_back({offset, line}); }

  // The line that gave the byte at offset; 0 when no line gave bytes.
  size_t lineAt(size_t offset) const {
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                        [](size_t at, const Mark& mark) { return at < mark.offset; });
    return after == marks_.begin() ? 0 : std::prev(after)->line;
  }

 private:
  struct Mark {
    size_t offset;
    size_t line;
  };
  std::vector<Mark> marks_;  // by offset
};

}  // namespace rk::snr
