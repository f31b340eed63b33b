// libFuzzer target: arbitrary bytes as a stored save slot, through the whole
// check a load makes before the slot reaches the story fields (a whole
// record, names ended within their fields, names inside the story, the
// scenario file opens) against a small story held in memory. A record that
// passes must read into a context that holds a game and write back out as
// exactly the same bytes.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "platform/files.hpp"
#include "save/save_record.hpp"
#include "save/save_record_check.hpp"

// The story: a few scenario files in memory. (A name it lacks is looked for
// on the disk, in the fuzzer's working folder, as the game would look for it;
// the working folder is left alone, since libFuzzer's paths may be relative.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"seen0.snr", "seen1.snr", "seen2.snr", "scene\\seen3.snr"})
    rk::setMemoryFile(name, {0x1A});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> stored(data, size);
  const rk::SaveRecordCheck check = rk::checkSaveRecord(stored);
  if (!check.ok()) return 0;

  rk::EngineContext context;
  context.flags[0] = 1;
  std::memcpy(context.scenarioName, "seen1.snr", 10);
  if (!rk::readSaveRecord(stored, context)) __builtin_trap();
  // What passed names a scenario of the story, inside it.
  const std::string scenario = rk::readNameField(context.scenarioName);
  if (!rk::isNameInsideStory(scenario)) __builtin_trap();
  const rk::SaveRecord record = rk::makeSaveRecord(context);
  if (std::memcmp(record.data(), data, size) != 0) __builtin_trap();
  return 0;
}
