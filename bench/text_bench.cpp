// Text output at speed fast on the headless backend: the engine's own work
// per character, glyph drawing on the window and the back buffer included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/context.hpp"
#include "engine/interpreter.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "graphics/layer.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/display.hpp"
#include "shell/window_proc.hpp"

namespace {

void putInt(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A text window of 80 columns and 29 rows, then `characters` characters:
// alternating full-width and half-width ones, with a line break now and then.
std::vector<uint8_t> textScript(int characters) {
  std::vector<uint8_t> script = {'@', 0};
  putInt(script, 0);
  putInt(script, 0);
  putInt(script, 80);
  putInt(script, 29);
  for (int i = 0; i < characters; ++i) {
    if (i % 2 == 0) {
      script.push_back(0x88);  // a kanji
      script.push_back(0xA4);
    } else {
      script.push_back(uint8_t('a' + i % 26));
    }
    if (i % 50 == 49) script.push_back('\n');
  }
  script.push_back(0x1A);
  return script;
}

void BM_TextOutputAtSpeedFast(benchmark::State& benchState) {
  constexpr int kCharacters = 20000;
  const std::vector<uint8_t> script = textScript(kCharacters);
  // Every character costs a virtual millisecond: no time limit may end the run.
  rk::HeadlessOptions options;
  options.timeLimit = UINT64_MAX;
  rk::HeadlessPlatform platform(options);
  rk::EngineContext context;
  context.window = &platform;
  rk::storeNameField(context.title, "Rinkaden");
  platform.createMainWindow("RIN BY Vask", "Rinkaden", rk::windowProc, &context);
  rk::setUpDisplay(context);
  context.textSpeed = 0;
  rk::Layer layer(context);
  for (auto _ : benchState) {
    rk::ScenarioState state;
    state.textLayer = &layer;
    state.scriptBuffer = script;
    state.scriptSize = script.size();
    if (!rk::runScenario(context, state)) benchState.SkipWithError("the text did not run to its end");
  }
  benchState.SetItemsProcessed(benchState.iterations() * kCharacters);
}
BENCHMARK(BM_TextOutputAtSpeedFast)->Unit(benchmark::kMillisecond);

}  // namespace
