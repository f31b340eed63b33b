// An engine on the headless backend, set up as the entry function does it,
// with the scenario bytes a test gives. The test's own temporary folder is
// the working directory, so other scenario files can be written beside it.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/context.hpp"
#include "engine/interpreter.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "engine/script_fields.hpp"
#include "graphics/layer.hpp"
#include "music/music_player.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/display.hpp"
#include "shell/window_proc.hpp"
#include "tests/support/scenario_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk::test {

class EngineHarness {
 public:
  using Options = HeadlessOptions;

  // withFrame: the text window gets a small frame picture, as a story's
  // WinLoad gives it, so showing and hiding it raise no messages.
  explicit EngineHarness(HeadlessOptions options = {}, bool withFrame = true)
      : cwd_(dir_.path()), platform_(withTrace(std::move(options), trace_)) {
    context.window = &platform_;
    context.musicPlayer = &music_;
    state.musicPlayer = &music_;
    storeNameField(context.title, "Rinkaden");
    platform_.createMainWindow("RIN BY Vask", "Rinkaden", windowProc, &context);
    setUpDisplay(context);
    platform_.windowChanged();  // as the engine starts drawing: scripted input waits for it
    layer_ = std::make_unique<Layer>(context);
    state.textLayer = layer_.get();
    initScenarioState(state, context);
    if (withFrame) {
      tools::BmpPicture frame{16, 16, 8, {{0, 0, 0}, {0, 0, 128}}, std::vector<uint8_t>(256, 1)};
      dir_.write("frame.bmp", tools::writeBmp(frame));
      layer_->Load(context, 0, 0, "frame.bmp");
    }
  }

  HeadlessPlatform& platform() { return platform_; }
  Layer& textLayer() { return *layer_; }
  MusicPlayer& music() { return music_; }
  const TempDir& dir() const { return dir_; }

  // Puts the bytes in memory as the running scenario and scans its labels.
  void load(const Scenario& scenario) {
    state.scriptBuffer = scenario.bytes();
    state.scriptSize = state.scriptBuffer.size();
    scanLabels(context, state);
  }
  int run() { return runScenario(context, state); }

  // Every trace line written so far.
  std::string traceText() const { return trace_.str(); }

  // How many click waits began, read from the trace (one compact JSON object a line).
  int clickWaits() const {
    int count = 0;
    std::istringstream lines(trace_.str());
    for (std::string line; std::getline(lines, line);) count += line.find("\"ev\":\"clickwait\"") != std::string::npos;
    return count;
  }

  // The texts of the message boxes shown so far, in order.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : platform_.messageBoxes()) texts.push_back(box.text);
    return texts;
  }

  EngineContext context;
  ScenarioState state;

 private:
  static HeadlessOptions withTrace(HeadlessOptions options, std::ostringstream& trace) {
    if (!options.trace) options.trace = &trace;
    return options;
  }

  std::ostringstream trace_;
  TempDir dir_;
  ScopedCurrentDir cwd_;
  HeadlessPlatform platform_;
  MusicPlayer music_{&platform_};
  std::unique_ptr<Layer> layer_;
};

}  // namespace rk::test
