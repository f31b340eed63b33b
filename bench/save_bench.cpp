// The save slots on a real disk: what a save costs the player (it runs inside
// the window procedure, so the window waits for it), a load's read, and the
// record's encoding. Run with the folder to measure on as TMPDIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/context.hpp"
#include "platform/settings_store.hpp"
#include "save/save_record.hpp"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "rinkaden-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// Temporary file, write, fsync, rename, folder fsync: the atomic save.
void SaveSlotWrite(benchmark::State& state) {
  BenchFolder folder;
  auto store = rk::makeFolderSettingsStore(folder.path);
  auto key = store->createKey("software\\vask\\Rinkaden", nullptr);
  rk::EngineContext context;
  context.flags[7] = 3;
  for (auto _ : state) {
    const rk::SaveRecord record = rk::makeSaveRecord(context);
    if (!key->setValue("data1", record).ok()) state.SkipWithError("write failed");
  }
}
BENCHMARK(SaveSlotWrite)->Unit(benchmark::kMillisecond);

void LoadSlotRead(benchmark::State& state) {
  BenchFolder folder;
  auto store = rk::makeFolderSettingsStore(folder.path);
  store->createKey("software\\vask\\Rinkaden", nullptr)->setValue("data1", rk::SaveRecord{});
  rk::EngineContext context;
  for (auto _ : state) {
    auto key = store->openKey("software\\vask\\Rinkaden", nullptr);
    rk::SaveRecord stored{};
    const rk::StoreResult result = key->queryValue("data1", stored);
    benchmark::DoNotOptimize(rk::readSaveRecord(std::span(stored.data(), result.size), context));
  }
}
BENCHMARK(LoadSlotRead)->Unit(benchmark::kMicrosecond);

void RecordRoundTrip(benchmark::State& state) {
  rk::EngineContext context;
  for (auto _ : state) {
    const rk::SaveRecord record = rk::makeSaveRecord(context);
    benchmark::DoNotOptimize(rk::readSaveRecord(record, context));
  }
}
BENCHMARK(RecordRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
