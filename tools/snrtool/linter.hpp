// Finds what would make a scenario file misbehave in the engine: jumps to
// labels or files that are not there, labels that the engine's label scan
// cannot see, names too long for the engine's fields, damaged commands.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rk::snr {

struct Finding {
  size_t offset;  // in the scenario file
  std::string message;
};

// The scenario file that the engine starts with.
constexpr const char* kFirstScenario = "seen0.snr";

// folder is where the scenario lies: the files it names are looked up there,
// as the engine looks them up in its working directory. The first scenario
// also must not show text before it has defined the text window. Sorted by
// offset.
std::vector<Finding> lintScenario(std::string_view scenario, const std::filesystem::path& folder,
                                  bool firstScenario);

// The same checks without the files beside the scenario (labels, numbers,
// names, damaged commands): what the assembler refuses.
std::vector<Finding> lintScenarioAlone(std::string_view scenario, bool firstScenario);

// Every file that a scenario names, as written (scenario files, pictures,
// event and staff pictures, music and sounds), except names that leave the
// story folder. In file order, repeats left in.
std::vector<std::string> filesNamedBy(std::string_view scenario);

// The scenario files that a scenario can switch to, as written: targets of
// its jumps, choices and flag checks that name a file, and the first
// scenario after a staff roll.
std::vector<std::string> scenarioFileTargets(std::string_view scenario);

}  // namespace rk::snr
