// snrtool: scenario files to readable scripts and back, and a checker.
//   snrtool asm IN.txt OUT.snr
//   snrtool dis IN.snr [OUT.txt]
//   snrtool lint FILE.snr...|DIR...
// Exit status: 0 done (lint: clean), 1 mistakes in a script or lint
// findings, 2 usage or file errors.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <strings.h>
#include <string>
#include <vector>

#include "platform/regular_file.hpp"
#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/disassembler.hpp"
#include "tools/snrtool/linter.hpp"
#include "tools/snrtool/story_linter.hpp"

namespace {

constexpr int kExitFindings = 1;
constexpr int kExitUsage = 2;

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Scripts and scenario files alike: a script is no larger than its scenario.
std::string readFile(const std::string& path) {
  std::string bytes, problem;
  if (!rk::readRegularFile(path, rk::kScenarioFileLimit, bytes, problem))
    throw FileError(path + ": " + problem);
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw FileError("cannot write " + path);
}

int runAsm(const std::string& in, const std::string& out) {
  try {
    writeFile(out, rk::snr::assemble(readFile(in), in));
  } catch (const rk::snr::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return kExitFindings;
  }
  return 0;
}

int runDis(const std::string& in, const std::string& out) {
  const std::string script = rk::snr::disassemble(readFile(in));
  if (out.empty())
    std::cout << script;
  else
    writeFile(out, script);
  return 0;
}

void printFinding(const std::string& file, const rk::snr::Finding& finding) {
  std::cout << file << ": offset " << finding.offset << ": " << finding.message << "\n";
}

// A folder is checked as a story: every scenario in it and the jumps between
// them. A file is checked on its own, with the files beside it.
int runLint(const std::vector<std::string>& paths) {
  bool clean = true;
  for (const std::string& path : paths) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<rk::snr::StoryFinding> findings;
      try {
        findings = rk::snr::lintStoryFolder(path);
      } catch (const std::exception& e) {
        throw FileError(e.what());
      }
      for (const rk::snr::StoryFinding& found : findings) printFinding(found.file.string(), found.finding);
      clean = clean && findings.empty();
      continue;
    }
    const std::string bytes = readFile(path);
    const std::filesystem::path file(path);
    const bool first = strcasecmp(file.filename().c_str(), rk::snr::kFirstScenario) == 0;
    for (const rk::snr::Finding& finding : rk::snr::lintScenario(bytes, file.parent_path(), first)) {
      printFinding(path, finding);
      clean = false;
    }
  }
  return clean ? 0 : kExitFindings;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Scenario files (.snr) to readable scripts and back, and a checker."};
  app.require_subcommand(1);

  std::string asmIn, asmOut;
  CLI::App* asmCommand = app.add_subcommand("asm", "assemble a script into a scenario file");
  asmCommand->add_option("script", asmIn, "readable script (UTF-8)")->required();
  asmCommand->add_option("scenario", asmOut, "scenario file to write")->required();

  std::string disIn, disOut;
  CLI::App* disCommand = app.add_subcommand("dis", "disassemble a scenario file into a script");
  disCommand->add_option("scenario", disIn, "scenario file")->required();
  disCommand->add_option("script", disOut, "script to write (standard output if absent)");

  std::vector<std::string> lintFiles;
  CLI::App* lintCommand = app.add_subcommand("lint", "check scenario files or story folders");
  lintCommand->add_option("scenarios", lintFiles, "scenario files, or folders with a whole story")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }

  try {
    if (asmCommand->parsed()) return runAsm(asmIn, asmOut);
    if (disCommand->parsed()) return runDis(disIn, disOut);
    return runLint(lintFiles);
  } catch (const std::exception& e) {
    std::cerr << "snrtool: " << e.what() << "\n";
    return kExitUsage;
  }
}
