// The trace of a headless run: one JSON object a line, each with `t` and `ev`.
#pragma once

#include <cstdint>
#include <ostream>

#include <nlohmann/json_fwd.hpp>

namespace rk {

class TraceWriter {
 public:
  explicit TraceWriter(std::ostream* out = nullptr) : out_(out) {}

  bool enabled() const { return out_ != nullptr; }
  // Writes {"t": time, "ev": event, ...fields} and flushes, so a trace is
  // complete up to the last event even when the run is killed.
  void write(uint32_t time, const char* event, const nlohmann::ordered_json& fields);

 private:
  std::ostream* out_ = nullptr;
};

}  // namespace rk
