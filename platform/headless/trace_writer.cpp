#include "platform/headless/trace_writer.hpp"

#include <nlohmann/json.hpp>

namespace rk {

void TraceWriter::write(uint32_t time, const char* event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["t"] = time;
  line["ev"] = event;
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) line[key] = value;
  // Texts are converted before they get here; replace keeps a stray byte from throwing.
  *out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_->flush();
}

}  // namespace rk
