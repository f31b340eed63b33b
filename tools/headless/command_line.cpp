/*
 * Turns argv into a CommandLine for the headless runner, through CLI11 when RINKADEN_HAVE_CLI11 is
 * defined and otherwise through a hand-written loop that takes the same options. Both paths use
 * the same helpers, which refuse a signed or partial --limit and an empty --store or --config, and
 * both report a bad line as UsageError. On --help the usage is printed, helpShown is set and the
 * function returns at once, so GAME_DIR is not checked.
 */
#include "tools/headless/command_line.hpp"

#include <charconv>
#include <iostream>
#include <string_view>

#ifdef RINKADEN_HAVE_CLI11
#include <CLI/CLI.hpp>
#endif

namespace rk::headless {

const char* usageText() {
  return "usage: rinkaden-headless [--input FILE] [--trace FILE] [--frames DIR] [--store DIR] "
         "[--config DIR] [--limit MS] GAME_DIR\n";
}

namespace {

// Plain decimal digits only: "-5" must not wrap round to a huge limit.
uint64_t parseLimit(std::string_view value) {
  uint64_t limit = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), limit);
  // from_chars stops at the first non-digit, so "1500ms" reads 1500 but leaves end at 'm' and is
  // refused. A number past the uint64_t range gives result_out_of_range and is refused as well.
  if (value.empty() || value[0] == '-' || value[0] == '+' || ec != std::errc() ||
      end != value.data() + value.size())
    throw UsageError("--limit needs a whole number of milliseconds, not \"" + std::string(value) + "\"");
  return limit;
}

// An empty --store would mean the player's own store (the default data
// folder), which a test run must never touch.
void requireStoreFolder(std::string_view folder) {
  if (folder.empty())
    throw UsageError("--store needs a folder (leave it out for a fresh temporary one)");
}

// An empty --config would likewise mean the player's own settings.
void requireConfigFolder(std::string_view folder) {
  if (folder.empty()) throw UsageError("--config needs a folder (leave it out to remember no choices)");
}

}  // namespace

#ifdef RINKADEN_HAVE_CLI11

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  CLI::App app{"Plays a story on the headless backend: virtual clock, scripted input, recorded output.",
               "rinkaden-headless"};
  app.add_option("--input", line.input, "input actions, one a line")->type_name("FILE");
  app.add_option("--trace", line.trace, "write the trace here (JSON lines)")->type_name("FILE");
  app.add_option("--frames", line.frames, "write PNG frames here")->type_name("DIR");
  app.add_option("--store", line.store, "the settings store (default: a fresh temporary folder)")
      ->type_name("DIR");
  app.add_option("--config", line.config, "the folder that holds rinkaden/settings.conf (default: none)")
      ->type_name("DIR");
  // The value is taken as text so that parseLimit's stricter rules decide it, not CLI11's own
  // number conversion.
  std::string limit;
  app.add_option("--limit", limit, "virtual time limit in milliseconds (default 600000)")
      ->type_name("MS");
  app.add_option("GAME_DIR", line.gameDir, "the story's folder")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    line.helpShown = true;
    return line;
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  // count() is zero when an option was left out, so line.limit keeps its default of 600000 and an
  // absent --store or --config stays empty, which means a temporary folder or no settings.
  if (app.count("--limit")) line.limit = parseLimit(limit);
  if (app.count("--store")) requireStoreFolder(line.store);
  if (app.count("--config")) requireConfigFolder(line.config);
  return line;
}

#else

// Without CLI11: the same options, by hand.
CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool haveGameDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A value is taken before this check can see it, so "--trace --help" names a trace file called
    // --help.
    if (arg == "--help" || arg == "-h") {
      std::cout << usageText();
      line.helpShown = true;
      return line;
    }
    std::string* target = arg == "--input"    ? &line.input
                           : arg == "--trace"  ? &line.trace
                           : arg == "--frames" ? &line.frames
                           : arg == "--store"  ? &line.store
                           : arg == "--config" ? &line.config
                                               : nullptr;
    // An option given twice keeps its last value, since each value overwrites the field.
    if (target || arg == "--limit") {
      if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
      const std::string_view value = argv[++i];
      if (target) {
        // The target is compared by address to tell which field it is, so only --store and
        // --config get the empty-folder check.
        if (target == &line.store) requireStoreFolder(value);
        if (target == &line.config) requireConfigFolder(value);
        *target = value;
        continue;
      }
      line.limit = parseLimit(value);
      continue;
    }
    // A lone "-" is not an option here and is taken as GAME_DIR.
    if (arg.size() > 1 && arg[0] == '-') throw UsageError("unknown option " + std::string(arg));
    if (haveGameDir) throw UsageError("only one GAME_DIR, please");
    line.gameDir = arg;
    haveGameDir = true;
  }
  if (!haveGameDir) throw UsageError("GAME_DIR is required");
  return line;
}

#endif

}  // namespace rk::headless
