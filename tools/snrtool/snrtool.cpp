// snrtool: scenario files to readable scripts and back, a checker, pictures
// on a story's palette and a starter story.
//   snrtool asm [--force] IN.txt OUT.snr
//   snrtool dis IN.snr [OUT.txt]
//   snrtool lint FILE.snr...|SCRIPT.txt...|DIR...
//   snrtool build DIR
//   snrtool pic IN OUT [--overlay] [--palette FILE] [--dither]
//   snrtool palette OUT IN... [--frame FILE]
//   snrtool new DIR
// Exit status: 0 done (lint: clean), 1 mistakes in a script or lint
// findings, 2 usage or file errors.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/snrtool/assembler.hpp"
#include "tools/snrtool/disassembler.hpp"
#include "tools/snrtool/linter.hpp"
#include "tools/snrtool/output_file.hpp"
#include "tools/snrtool/picture_converter.hpp"
#include "tools/snrtool/picture_file.hpp"
#include "tools/snrtool/script_checks.hpp"
#include "tools/snrtool/story_builder.hpp"
#include "tools/snrtool/story_linter.hpp"
#include "tools/snrtool/story_palette.hpp"
#include "tools/snrtool/story_starter.hpp"
#include "tools/snrtool/text_breaker.hpp"

namespace {

constexpr int kExitFindings = 1;
constexpr int kExitUsage = 2;

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Scripts and scenario files alike: a script is no larger than its scenario.
std::string readFile(const std::string& path) {
  try {
    return rk::snr::readScenarioFile(path);
  } catch (const std::runtime_error& e) {
    throw FileError(e.what());
  }
}

void writeFile(const std::string& path, const std::string& bytes) {
  try {
    rk::snr::replaceFile(path, bytes);
  } catch (const std::runtime_error& e) {
    throw FileError(e.what());
  }
}

// The assembler refuses what lint would find in the scenario itself; only the
// files beside it are left to lint. A failed run leaves no scenario file, so
// nothing stale is played. --force writes it all the same (a scenario taken
// from a finished game may hold such things and must come back byte exact).
int runAsm(const std::string& in, const std::string& out, bool force) {
  std::error_code error;
  if (std::filesystem::equivalent(in, out, error))
    throw FileError(out + ": is the script itself; give the scenario file another name");
  const std::string script = readFile(in);
  rk::snr::AssembledScript assembled;
  try {
    std::vector<std::string> warnings;
    assembled = rk::snr::assembleStoryScript(script, in, std::filesystem::path(out).parent_path(), warnings);
    for (const std::string& warning : warnings) std::cerr << warning << "\n";
  } catch (const rk::snr::ScriptError& e) {
    std::cerr << e.what() << "\n";
    rk::snr::removeOutput(out);
    return kExitFindings;
  }
  const auto findings = rk::snr::lintScenarioAlone(assembled.bytes, rk::snr::isFirstScenario(out));
  for (const rk::snr::Finding& finding : findings)
    std::cerr << rk::snr::atScriptLine(in, assembled.lines, finding) << "\n";
  if (!findings.empty() && !force) {
    rk::snr::removeOutput(out);
    return kExitFindings;
  }
  writeFile(out, assembled.bytes);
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
// them. A file is checked on its own, with the files beside it; a script as
// the scenario it makes, by its lines.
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
    if (rk::snr::isScriptFile(path)) {
      std::vector<std::string> messages;
      try {
        messages = rk::snr::lintScript(path);
      } catch (const std::runtime_error& e) {
        throw FileError(e.what());
      }
      for (const std::string& message : messages) std::cout << message << "\n";
      clean = clean && messages.empty();
      continue;
    }
    const std::string bytes = readFile(path);
    const std::filesystem::path file(path);
    for (const rk::snr::Finding& finding :
         rk::snr::lintScenario(bytes, file.parent_path(), rk::snr::isFirstScenario(file))) {
      printFinding(path, finding);
      clean = false;
    }
  }
  return clean ? 0 : kExitFindings;
}

int runBuild(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) throw FileError(folder + ": not a folder");
  std::vector<std::string> findings, warnings;
  try {
    findings = rk::snr::buildStory(folder, &warnings);
  } catch (const std::exception& e) {
    throw FileError(e.what());
  }
  for (const std::string& warning : warnings) std::cerr << warning << "\n";
  for (const std::string& finding : findings) std::cout << finding << "\n";
  return findings.empty() ? 0 : kExitFindings;
}

std::string bmpBytes(const rk::tools::BmpPicture& picture) {
  const std::vector<uint8_t> bytes = rk::tools::writeBmp(picture);
  return std::string(bytes.begin(), bytes.end());
}

// The story's palette: palette.pal in OUT's folder or the nearest folder
// above it that has one (pictures often go to bg\ or hcg\ of the story).
std::string storyPaletteFor(const std::string& out) {
  namespace fs = std::filesystem;
  const fs::path start = fs::absolute(fs::path(out)).parent_path();
  std::error_code error;
  for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / "palette.pal", error)) return (folder / "palette.pal").string();
    if (folder == folder.parent_path()) break;
  }
  throw FileError(out + ": no palette.pal in its folder or above it; name one with --palette");
}

int runPic(const std::string& in, const std::string& out, std::string palette, bool overlay, bool dither) {
  if (palette.empty()) palette = storyPaletteFor(out);
  const rk::snr::RgbaPicture picture = rk::snr::readPicture(in);
  const std::vector<rk::tools::BmpColor> colors = rk::snr::readColorTable(palette);
  writeFile(out, bmpBytes(rk::snr::convertPicture(picture, colors, {overlay, dither})));
  return 0;
}

// The frame is win.bmp beside the palette unless the author names one.
int runPalette(const std::string& out, const std::vector<std::string>& in, std::string frameFile) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (frameFile.empty() && fs::is_regular_file(fs::path(out).parent_path() / "win.bmp", error))
    frameFile = (fs::path(out).parent_path() / "win.bmp").string();
  rk::snr::RgbaPicture frame;
  if (!frameFile.empty()) frame = rk::snr::readPicture(frameFile);
  std::vector<rk::snr::RgbaPicture> pictures;
  for (const std::string& path : in) pictures.push_back(rk::snr::readPicture(path));
  rk::tools::BmpPicture palette;
  palette.width = palette.height = 16;  // the engine draws it at the top-left corner: black
  palette.colors = rk::snr::makeStoryPalette(pictures, rk::snr::windowColors(frameFile.empty() ? nullptr : &frame));
  palette.indices.assign(16 * 16, uint8_t(rk::snr::nearestEntry(palette.colors, 0)));
  writeFile(out, bmpBytes(palette));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Scenario files (.snr) to readable scripts and back, a checker, pictures on a story's palette and a starter story."};
  app.require_subcommand(1);

  std::string asmIn, asmOut;
  bool asmForce = false;
  CLI::App* asmCommand = app.add_subcommand(
      "asm", "assemble a script into a scenario file; refuses what lint finds in the scenario itself");
  asmCommand->add_option("script", asmIn, "readable script (UTF-8)")->required();
  asmCommand->add_option("scenario", asmOut, "scenario file to write")->required();
  asmCommand->add_flag("--force", asmForce,
                       "write the scenario even with such findings (a finished game's scenario)");

  std::string disIn, disOut;
  CLI::App* disCommand = app.add_subcommand("dis", "disassemble a scenario file into a script");
  disCommand->add_option("scenario", disIn, "scenario file")->required();
  disCommand->add_option("script", disOut, "script to write (standard output if absent)");

  std::vector<std::string> lintFiles;
  CLI::App* lintCommand = app.add_subcommand("lint", "check scenario files, scripts or story folders");
  lintCommand->add_option("scenarios", lintFiles,
                          "scenario files, scripts (*.txt, by line), or folders with a whole story")
      ->required();

  std::string buildFolder;
  CLI::App* buildCommand = app.add_subcommand(
      "build", "assemble every script (*.txt) of a story folder beside it, lint the folder, write files.txt");
  buildCommand->add_option("folder", buildFolder, "story folder with its scripts")->required();

  std::string picIn, picOut, picPalette;
  bool picOverlay = false, picDither = false;
  CLI::App* picCommand = app.add_subcommand(
      "pic", "make a PNG or BMP into an uncompressed 8-bit BMP on the story's palette");
  picCommand->add_option("in", picIn, "picture to convert (PNG or BMP)")->required();
  picCommand->add_option("out", picOut, "BMP file to write")->required();
  picCommand->add_option("--palette", picPalette, "the story's palette (default: palette.pal in OUT's folder or the nearest one above)");
  picCommand->add_flag("--overlay", picOverlay,
                       "an overlay for @NukiShow: pixels with alpha below 128 become see-through");
  picCommand->add_flag("--dither", picDither, "Floyd-Steinberg dithering instead of the nearest colour");

  std::string paletteOut, paletteFrame;
  std::vector<std::string> paletteIn;
  CLI::App* paletteCommand = app.add_subcommand(
      "palette", "make a story palette from pictures, keeping the text window's colours");
  paletteCommand->add_option("out", paletteOut, "palette file to write (palette.pal)")->required();
  paletteCommand->add_option("pictures", paletteIn, "pictures (PNG or BMP) whose colours to keep")->required();
  paletteCommand->add_option("--frame", paletteFrame,
                             "the text window's frame picture (default: win.bmp beside OUT, if there)");

  std::string newFolder;
  CLI::App* newCommand = app.add_subcommand("new", "write a starter story into a new or empty folder");
  newCommand->add_option("folder", newFolder, "folder for the story")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }

  try {
    if (asmCommand->parsed()) return runAsm(asmIn, asmOut, asmForce);
    if (disCommand->parsed()) return runDis(disIn, disOut);
    if (buildCommand->parsed()) return runBuild(buildFolder);
    if (picCommand->parsed()) return runPic(picIn, picOut, picPalette, picOverlay, picDither);
    if (paletteCommand->parsed()) return runPalette(paletteOut, paletteIn, paletteFrame);
    if (newCommand->parsed()) {
      rk::snr::writeStarterStory(newFolder);
      return 0;
    }
    return runLint(lintFiles);
  } catch (const std::exception& e) {
    std::cerr << "snrtool: " << e.what() << "\n";
    return kExitUsage;
  }
}
