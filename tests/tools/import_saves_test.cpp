// Save slots brought over from the Windows registry: the reader of registry
// files, and rinkaden-import-saves run as a program on a real store folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tools/import_saves/registry_export.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using registry::readRegistryKey;

const char* const kTool = RINKADEN_BINARY_DIR "/tools/import_saves/rinkaden-import-saves";

std::vector<uint8_t> slotBytes(uint8_t seed, size_t size = 2088) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

// A binary value as the registry editor and Wine write it: "name"=hex:..,
// continued with a backslash and an indent every 25 bytes.
std::string hexValue(const std::string& name, const std::vector<uint8_t>& bytes, const char* newline) {
  std::string text = "\"" + name + "\"=hex:";
  for (size_t i = 0; i < bytes.size(); ++i) {
    char item[4];
    std::snprintf(item, sizeof item, "%02x", bytes[i]);
    text += item;
    if (i + 1 < bytes.size()) {
      text += ",";
      if (i % 25 == 24) text += std::string("\\") + newline + "  ";
    }
  }
  return text + newline;
}

std::vector<uint8_t> utf16le(const std::string& ascii) {
  std::vector<uint8_t> out = {0xFF, 0xFE};
  for (char c : ascii) {
    out.push_back(uint8_t(c));
    out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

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
  const Case cases[] = {
      {"registry editor, UTF-16", utf16le(regeditExport()), {{"data1", 1}, {"data3", 3}}},
      {"registry editor, ANSI", bytesOf("REGEDIT4\r\n\r\n" + regeditExport().substr(38)), {{"data1", 1}, {"data3", 3}}},
      {"Wine user.reg", bytesOf(wineUserReg()), {{"data2", 2}, {"data7", 7}}},
  };
  for (const Case& c : cases) {
    const auto found = readRegistryKey(c.file, "Software\\vask\\Rinkaden");
    EXPECT_TRUE(found.keyFound) << c.what;
    EXPECT_TRUE(found.warnings.empty()) << c.what << ": " << found.warnings.front();
    for (const auto& [name, seed] : c.slots) {
      EXPECT_TRUE(found.values.count(name)) << c.what << " " << name;
      if (!found.values.count(name)) continue;
      EXPECT_EQ(found.values.at(name).bytes, slotBytes(seed)) << c.what << " " << name;
      EXPECT_TRUE(found.values.at(name).problem.empty());
    }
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
  EXPECT_EQ(found.warnings.size(), 1u);  // the key without ']'

  const auto none = readRegistryKey(bytesOf("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\other]\n"), "Software\\vask\\Rinkaden");
  EXPECT_FALSE(none.keyFound);
  const uint8_t oddUtf16[] = {0xFF, 0xFE, 'R', 0, 'E'};
  EXPECT_FALSE(readRegistryKey(oddUtf16, "Software\\vask\\Rinkaden").warnings.empty());
}

struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun runTool(const std::string& arguments) {
  ToolRun run;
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
  run = runTool((dir.path() / "user.reg").string() + " --store " + store.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readSlot(slots / "data7"), slotBytes(7));
  EXPECT_EQ(readSlot(slots / "data2"), slotBytes(2));
}

TEST(ImportSaves, WrongSizesMissingKeysAndBadArgumentsAreRefused) {
  test::TempDir dir;
  const fs::path store = dir.path() / "store";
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

  EXPECT_EQ(runTool("").status, 2);
  EXPECT_EQ(runTool((dir.path() / "missing.reg").string()).status, 1);
}

}  // namespace
}  // namespace rk
