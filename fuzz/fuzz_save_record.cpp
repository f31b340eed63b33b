// libFuzzer target: arbitrary bytes as a stored save record, read into the
// story fields of a context that holds a game, then written back out.
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/context.hpp"
#include "save/save_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rk::EngineContext context;
  context.flags[0] = 1;
  std::memcpy(context.scenarioName, "seen1.snr", 10);
  if (rk::readSaveRecord(std::span(data, size), context)) {
    // What was read must be a record that reads back to itself.
    const rk::SaveRecord record = rk::makeSaveRecord(context);
    rk::EngineContext again;
    if (!rk::readSaveRecord(record, again) || rk::makeSaveRecord(again) != record) __builtin_trap();
  }
  return 0;
}
