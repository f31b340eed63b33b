// rinkaden-headless: runs the game's entry function on the headless backend.
//
// Exit status: 0 when the engine returned, 1 on any other failure, 2 on a
// usage error (an input file that cannot be read included), 3 when the
// virtual time limit passed, 4 when the engine stopped on an error message.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cp932_text.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/regular_file.hpp"
#include "shell/entry.hpp"
#include "tools/headless/command_line.hpp"
#include "tools/headless/store_folder.hpp"

namespace fs = std::filesystem;

namespace rk::headless {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTimeLimit = 3;
constexpr int kExitStoppedOnError = 4;
// An input script is a few lines a page; this is far more than any needs.
constexpr uint64_t kInputFileLimit = 16ull << 20;

std::vector<InputAction> readInput(const std::string& path) {
  std::string text, problem;
  if (!readRegularFile(path, kInputFileLimit, text, problem))
    throw UsageError(path + ": " + problem);
  const InputScript script = parseInputScript(text);
  if (!script.ok())
    throw UsageError(path + ":" + std::to_string(script.errorLine) + ": " + script.error);
  return script.actions;
}

nlohmann::ordered_json numbers(const int32_t (&values)[256]) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int32_t v : values) list.push_back(v);
  return list;
}

int run(const CommandLine& line) {
  HeadlessOptions options;
  options.timeLimit = line.limit;
  if (!line.input.empty()) options.input = readInput(line.input);

  if (!fs::is_directory(line.gameDir)) throw UsageError("no such game folder: " + line.gameDir);

  std::ofstream trace;
  if (!line.trace.empty()) {
    trace.open(line.trace, std::ios::binary | std::ios::trunc);
    if (!trace) throw UsageError("cannot write the trace file " + line.trace);
    options.trace = &trace;
  }
  if (!line.frames.empty()) {
    std::error_code ec;
    fs::create_directories(line.frames, ec);
    if (!fs::is_directory(line.frames)) throw UsageError("cannot use the frames folder " + line.frames);
    options.framesDir = fs::absolute(line.frames).string();
  }
  StoreFolder store(line.store);
  options.storeDir = store.path().string();
  if (!line.config.empty()) options.configDir = fs::absolute(line.config).string();

  // A text log named in the environment counts from where the program was
  // started, as its arguments do.
  if (const char* log = std::getenv("RINKADEN_TEXT_LOG"); log && *log)
    setenv("RINKADEN_TEXT_LOG", fs::absolute(log).c_str(), 1);

  std::error_code ec;
  fs::current_path(line.gameDir, ec);
  if (ec) throw UsageError("cannot enter the game folder " + line.gameDir + ": " + ec.message());

  HeadlessPlatform platform(std::move(options));
  RunReport report;
  WinMain(platform, &report);

  platform.writeFrame();
  platform.traceEvent("end", {{"result", report.scenarioResult},
                              {"scenario", utf8FromCp932(report.scenarioName)},
                              {"music", utf8FromCp932(report.musicName)},
                              {"flags", numbers(report.flags)},
                              {"eventSeen", numbers(report.eventSeen)}});
  if (platform.limitPassed()) return kExitTimeLimit;
  return report.stoppedOnError ? kExitStoppedOnError : 0;
}

}  // namespace
}  // namespace rk::headless

int main(int argc, char** argv) {
  using namespace rk::headless;
  try {
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.helpShown) return 0;
    return run(line);
  } catch (const UsageError& e) {
    std::cerr << "rinkaden-headless: " << e.what() << "\n" << usageText();
    return kExitUsage;
  } catch (const std::exception& e) {
    std::cerr << "rinkaden-headless: " << e.what() << "\n";
    return kExitFailure;
  }
}
