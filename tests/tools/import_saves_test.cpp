// Save slots brought over from the Windows registry: the reader of registry
// files, and rinkaden-import-saves run as a program on a real store folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tools/import_saves/registry_export.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using registry::readRegistryKey;

// The built import program, run by runTool through the shell.
const char* const kTool = RINKADEN_BINARY_DIR "/tools/import_saves/rinkaden-import-saves";

// A save whose flags follow from the seed and whose scenario is "seenSEED.snr",
// without music (the bytes after each name's NUL keep the pattern).
std::vector<uint8_t> slotBytes(uint8_t seed, size_t size = 2088) {
  // Each byte is seed + 7 × index, modulo 256; for seed 1, byte 1 is 8 and byte 2 is 15.
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  const std::string scenario = "seen" + std::to_string(seed) + ".snr";
  // For seed 5, "seen5.snr" and its NUL take bytes 2048 to 2057; the rest of the field keeps the
  // pattern. Records of 2068 bytes or fewer get no names.
  if (size > 2068) std::memcpy(&bytes[2048], scenario.c_str(), scenario.size() + 1);
  // A NUL at the start of the music field makes the music name empty.
  if (size > 2068) bytes[2068] = 0;
  return bytes;
}

// A binary value as the registry editor and Wine write it: "name"=hex:..,
// continued with a backslash and an indent every 25 bytes.
std::string hexValue(const std::string& name, const std::vector<uint8_t>& bytes, const char* newline) {
  std::string text = "\"" + name + "\"=hex:";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Two hex digits and the terminating NUL.
    char item[4];
    std::snprintf(item, sizeof item, "%02x", bytes[i]);
    text += item;
    if (i + 1 < bytes.size()) {
      text += ",";
      // A break follows every 25th byte except the last; for 2088 bytes that is 83 breaks, 84
      // lines, with 13 bytes on the last.
      if (i % 25 == 24) text += std::string("\\") + newline + "  ";
    }
  }
  return text + newline;
}

// Widens ASCII by adding a zero high byte, with the FF FE mark when withMark is set; any non-ASCII
// text would be encoded wrongly.
std::vector<uint8_t> utf16le(const std::string& ascii, bool withMark = true) {
  std::vector<uint8_t> out;
  if (withMark) out = {0xFF, 0xFE};
  for (char c : ascii) {
    out.push_back(uint8_t(c));
    out.push_back(0);
  }
  return out;
}

// The same widening with the zero byte first, big-endian, with no mark.
std::vector<uint8_t> utf16beWithoutMark(const std::string& ascii) {
  std::vector<uint8_t> out;
  for (char c : ascii) {
    out.push_back(0);
    out.push_back(uint8_t(c));
  }
  return out;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The key is written "Vask\RINKADEN" and the value "Data3", yet the tests look up
// "Software\vask\Rinkaden" and "data3", so keys and value names must match regardless of case.
// data2 sits in the Sub subkey and must not be read as the key's own.
std::string regeditExport() {
  return "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\vask]\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Vask\\RINKADEN]\r\n" +
         hexValue("data1", slotBytes(1), "\r\n") +
         "; a comment between values\r\n"
         "\"Other\"=dword:00000001\r\n" +
         hexValue("Data3", slotBytes(3), "\r\n") + "\r\n" +
         "[HKEY_CURRENT_USER\\Software\\vask\\Rinkaden\\Sub]\r\n" + hexValue("data2", slotBytes(9), "\r\n");
}

// Wine form: doubled backslashes, key paths relative to the user, a number after the closing
// bracket and #time lines. The data1 under Software\Wine (seed 99) must not be read.
std::string wineUserReg() {
  return "WINE REGISTRY Version 2\n"
         ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
         "#arch=win32\n\n"
         "[Software\\\\vask\\\\Rinkaden] 1700000000\n"
         "#time=1d9f0a0b0c0d0e0\n" +
         hexValue("data7", slotBytes(7), "\n") + hexValue("data2", slotBytes(2), "\n") + "\n" +
         "[Software\\\\Wine] 1700000001\n" + hexValue("data1", slotBytes(99), "\n");
}

TEST(RegistryExport, ReadsTheKeysBinaryValuesFromEachFormat) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<std::pair<std::string, uint8_t>> slots;
  };
  // substr(38) drops the 36-character "Windows Registry Editor Version 5.00" line and its CR LF,
  // so REGEDIT4 becomes the header.
  const Case cases[] = {
      {"registry editor, UTF-16", utf16le(regeditExport()), {{"data1", 1}, {"data3", 3}}},
      {"registry editor, UTF-16 without its mark", utf16le(regeditExport(), false), {{"data1", 1}, {"data3", 3}}},
      {"UTF-16 big-endian without its mark", utf16beWithoutMark(regeditExport()), {{"data1", 1}, {"data3", 3}}},
      {"registry editor, ANSI", bytesOf("REGEDIT4\r\n\r\n" + regeditExport().substr(38)), {{"data1", 1}, {"data3", 3}}},
      {"Wine user.reg", bytesOf(wineUserReg()), {{"data2", 2}, {"data7", 7}}},
  };
  for (const Case& c : cases) {
    // The key is named without its HKEY_CURRENT_USER root.
    const auto found = readRegistryKey(c.file, "Software\\vask\\Rinkaden");
    EXPECT_TRUE(found.keyFound) << c.what;
    // gtest evaluates the streamed message only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(found.warnings.empty()) << c.what << ": " << found.warnings.front();
    for (const auto& [name, seed] : c.slots) {
      EXPECT_TRUE(found.values.count(name)) << c.what << " " << name;
      // Skipping avoids at() throwing when a value is missing.
      if (!found.values.count(name)) continue;
      EXPECT_EQ(found.values.at(name).bytes, slotBytes(seed)) << c.what << " " << name;
      EXPECT_TRUE(found.values.at(name).problem.empty());
    }
    // data2 is expected only in the Wine case, where it belongs to the key; in the other cases the
    // only data2 is in the subkey.
    EXPECT_EQ(found.values.count("data2") == 1, c.slots[0].first == "data2") << c.what;  // not the subkey's
  }
}

TEST(RegistryExport, BrokenLinesAndOtherTypesAreReportedNotGuessed) {
  const std::string file =
      "REGEDIT4\n"
      "[HKEY_CURRENT_USER\\Software\\vask\\Rinkaden]\n"
      "\"data1\"=hex:00,zz,02\n"
      "\"data2\"=\"a string\"\n"
      "\"data3\"=hex:01,02,\\\n"      // continued into the end of the file
      "this line is not a value\n"
      "[HKEY_CURRENT_USER\\broken\n";
  const auto found = readRegistryKey(bytesOf(file), "Software\\vask\\Rinkaden");
  EXPECT_TRUE(found.keyFound);
  EXPECT_EQ(found.values.at("data1").problem, "broken hex bytes");
  EXPECT_EQ(found.values.at("data2").problem, "not a binary value");
  EXPECT_FALSE(found.values.at("data3").problem.empty());
  // Exactly one warning, for the unclosed key line; the broken values report their faults as their
  // own problem instead.
  EXPECT_EQ(found.warnings.size(), 1u);  // the key without ']'

  const auto none = readRegistryKey(bytesOf("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\other]\n"), "Software\\vask\\Rinkaden");
  EXPECT_FALSE(none.keyFound);
  // Five bytes: a mark and one and a half characters, so the odd length must be warned about.
  const uint8_t oddUtf16[] = {0xFF, 0xFE, 'R', 0, 'E'};
  EXPECT_FALSE(readRegistryKey(oddUtf16, "Software\\vask\\Rinkaden").warnings.empty());
}

struct ToolRun {
  // Stays -1 when popen fails or the tool ends by a signal.
  int status = -1;
  std::string output;
};

ToolRun runTool(const std::string& arguments) {
  ToolRun run;
  // stderr goes into the pipe as well, so refusals and warnings land in output.
  const std::string command = std::string(kTool) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::vector<uint8_t> readSlot(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty vector, which differs from every record.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ImportSaves, ImportsByteForByteAndNeverOverwritesWithoutForce) {
  test::TempDir dir;
  const fs::path exported = dir.path() / "saves.reg";
  const std::vector<uint8_t> utf16 = utf16le(regeditExport());
  std::ofstream(exported, std::ios::binary).write(reinterpret_cast<const char*>(utf16.data()), std::streamsize(utf16.size()));
  const fs::path store = dir.path() / "store";
  const fs::path slots = store / "vask" / "Rinkaden";
  const std::string args = exported.string() + " --store " + store.string();

  ToolRun run = runTool(args);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readSlot(slots / "data1"), slotBytes(1));
  EXPECT_EQ(readSlot(slots / "data3"), slotBytes(3));
  // data2 exists only in the export's Sub subkey, so no slot is made for it.
  EXPECT_FALSE(fs::exists(slots / "data2"));
  EXPECT_NE(run.output.find("data1: imported"), std::string::npos) << run.output;

  // A second import refuses to overwrite; --force replaces.
  std::ofstream(slots / "data1", std::ios::binary) << "newer game";
  run = runTool(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("--force"), std::string::npos) << run.output;
  EXPECT_EQ(readSlot(slots / "data1"), bytesOf("newer game"));
  run = runTool(args + " --force");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readSlot(slots / "data1"), slotBytes(1));

  // Wine's user.reg into the same store.
  std::ofstream(dir.path() / "user.reg", std::ios::binary) << wineUserReg();
  // The Wine file's data1 sits under Software\Wine and is not imported, so the existing data1
  // causes no refusal and the run succeeds.
  run = runTool((dir.path() / "user.reg").string() + " --store " + store.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readSlot(slots / "data7"), slotBytes(7));
  EXPECT_EQ(readSlot(slots / "data2"), slotBytes(2));
}

TEST(ImportSaves, WrongSizesMissingKeysAndBadArgumentsAreRefused) {
  test::TempDir dir;
  const fs::path store = dir.path() / "store";
  // A 2087-byte value; names are still written because the size is over 2068.
  const std::string wrongSize = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\vask\\Rinkaden]\n" +
                                hexValue("data5", slotBytes(5, 2087), "\n");
  std::ofstream(dir.path() / "short.reg") << wrongSize;
  ToolRun run = runTool((dir.path() / "short.reg").string() + " --store " + store.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("2087 bytes where a save holds 2088"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(store / "vask" / "Rinkaden" / "data5"));

  std::ofstream(dir.path() / "other.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Other]\n";
  run = runTool((dir.path() / "other.reg").string() + " --store " + store.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("has no key"), std::string::npos) << run.output;

  // No arguments is a usage error (2); an unreadable export is a failed import (1).
  EXPECT_EQ(runTool("").status, 2);
  EXPECT_EQ(runTool((dir.path() / "missing.reg").string()).status, 1);
}

// A file of one key with these values, as the registry editor writes it.
fs::path writeExport(const fs::path& folder, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& values) {
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\vask\\Rinkaden]\n";
  for (const auto& [name, bytes] : values) text += hexValue(name, bytes, "\n");
  const fs::path file = folder / "saves.reg";
  // Always saves.reg in the folder, replaced by each call.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::vector<uint8_t> withNames(std::vector<uint8_t> bytes, const std::string& scenario, const std::string& music) {
  // As in savedGame, both name fields are cleared first so each name ends in a NUL; each must stay
  // under 20 bytes.
  std::memset(&bytes[2048], 0, 40);
  std::memcpy(&bytes[2048], scenario.data(), scenario.size());
  std::memcpy(&bytes[2068], music.data(), music.size());
  return bytes;
}

// A record the game would refuse to load is refused here, for the same reason.
TEST(ImportSaves, RecordsAreCheckedAsTheGameChecksThem) {
  std::vector<uint8_t> unended = slotBytes(5);
  std::memset(&unended[2048], 'a', 20);
  const std::pair<std::vector<uint8_t>, std::string> cases[] = {
      {slotBytes(5, 2087), "2087 bytes where a save holds 2088"},
      {slotBytes(5, 2089), "2089 bytes where a save holds 2088"},
      {unended, "a damaged save: its scenario name does not end within its field"},
      {std::vector<uint8_t>(2088), "a damaged save: it names no scenario file"},
      {withNames(slotBytes(5), "..\\seen1.snr", ""), "its scenario name leaves the game's folder: ..\\seen1.snr"},
      {withNames(slotBytes(5), "seen1.snr", "/etc/a.wav"), "its music name leaves the game's folder: /etc/a.wav"},
  };
  for (const auto& [bytes, says] : cases) {
    SCOPED_TRACE(says);
    test::TempDir dir;
    const fs::path store = dir.path() / "store";
    const ToolRun run = runTool(writeExport(dir.path(), {{"data5", bytes}}).string() + " --store " + store.string());
    EXPECT_EQ(run.status, 1);
    // A refusal names the value and its line, gives the reason, and ends with ", not imported".
    EXPECT_NE(run.output.find("data5 (line 4): " + says + ", not imported"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(store / "vask" / "Rinkaden" / "data5"));
  }
}

// Without --force a slot that holds something stays, and the refusal says
// what it holds: only a whole record is "a save".
TEST(ImportSaves, SlotThatHoldsSomethingIsRefusedForWhatItHolds) {
  struct Case {
    const char* what;
    // Returns false where the platform or user cannot make the case.
    std::function<bool(const fs::path& slot)> stage;  // false: cannot be staged here
    const char* says;
  };
  const Case cases[] = {
      {"a save", [](const fs::path& slot) { std::ofstream(slot, std::ios::binary).write(std::string(2088, '\0').data(), 2088); return true; },
       "slot 5 already holds a save (--force replaces it)"},
      {"an empty file", [](const fs::path& slot) { return std::ofstream(slot).good(); },
       "slot 5 holds 0 bytes where a save holds 2088 (--force replaces it)"},
      {"a longer file", [](const fs::path& slot) { std::ofstream(slot) << std::string(3000, 'x'); return true; },
       "slot 5 holds 3000 bytes where a save holds 2088 (--force replaces it)"},
      {"a folder", [](const fs::path& slot) { return fs::create_directory(slot); }, "is a folder, not a file"},
      {"a named pipe", [](const fs::path& slot) { return ::mkfifo(slot.c_str(), 0600) == 0; }, "is a named pipe, not a file"},
      {"unreadable", [](const fs::path& slot) {
         std::ofstream(slot) << "x";
         // A root user reads the file anyway, so the case is skipped there.
         return ::chmod(slot.c_str(), 0) == 0 && ::geteuid() != 0;  // root reads anyway
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path store = dir.path() / "store";
    const fs::path slot = store / "vask" / "Rinkaden" / "data5";
    fs::create_directories(slot.parent_path());
    if (!c.stage(slot)) {
      std::cout << "[ SKIPPED  ] " << c.what << ": cannot be staged here\n";
      continue;
    }
    // symlink_status records a folder or pipe as it is, to compare after the run.
    const fs::file_type before = fs::symlink_status(slot).type();
    const ToolRun run = runTool(writeExport(dir.path(), {{"data5", slotBytes(5)}}).string() + " --store " + store.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // Only a whole 2088-byte record is called a save; other contents must not be.
    if (std::string(c.what) != "a save") {
      EXPECT_EQ(run.output.find("already holds a save"), std::string::npos) << run.output;
    }
    // The slot is as it was.
    EXPECT_EQ(fs::symlink_status(slot).type(), before);
    if (before == fs::file_type::regular) {
      // A regular file must still hold its staged bytes, not the export's record.
      EXPECT_NE(readSlot(slot), slotBytes(5));
    }
  }
}

TEST(ImportSaves, ValuesThatAreNotSlotsAreNamedAndLeftOut) {
  test::TempDir dir;
  const fs::path store = dir.path() / "store";
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> notSlots = {
      {"data0", slotBytes(1)}, {"data8", slotBytes(1)}, {"data99", slotBytes(1)}, {"data01", slotBytes(1)}};
  ToolRun run = runTool(writeExport(dir.path(), notSlots).string() + " --store " + store.string());
  // Status 1 because no slot came of the file, yet each value is named with its line rather than a
  // bare "nothing to import".
  EXPECT_EQ(run.status, 1);  // nothing came of the file
  for (const auto& [name, bytes] : notSlots)
    EXPECT_NE(run.output.find(name + " (line "), std::string::npos) << name << "\n" << run.output;
  EXPECT_NE(run.output.find("not a save slot (data1 to data7), left out"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("nothing to import"), std::string::npos) << run.output;

  // Beside a slot they are only warned about.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> mixed = notSlots;
  mixed.push_back({"data2", slotBytes(2)});
  // With one real slot beside them the run succeeds and the others are only warned about.
  run = runTool(writeExport(dir.path(), mixed).string() + " --store " + store.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("data8 (line "), std::string::npos) << run.output;
  EXPECT_EQ(readSlot(store / "vask" / "Rinkaden" / "data2"), slotBytes(2));
}

// The store folder is the user's own: never an empty --store (the real
// store), never a folder that someone else linked elsewhere.
TEST(ImportSaves, StoreThatIsNotTheUsersOwnIsRefused) {
  test::TempDir dir;
  const fs::path file = writeExport(dir.path(), {{"data1", slotBytes(1)}});
  // An empty --store is a usage error (2).
  EXPECT_EQ(runTool(file.string() + " --store ''").status, 2);

  const fs::path shared = dir.path() / "shared";
  fs::create_directories(shared / "vask");
  fs::create_directories(dir.path() / "private");
  // The slots folder is a symbolic link to a private folder: the run must refuse with status 1 and
  // write nothing through it.
  fs::create_directory_symlink(dir.path() / "private", shared / "vask" / "Rinkaden");
  const ToolRun run = runTool(file.string() + " --store " + shared.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("symbolic link"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_empty(dir.path() / "private"));
}

}  // namespace
}  // namespace rk
