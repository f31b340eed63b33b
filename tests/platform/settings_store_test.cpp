/*
 * Tests a settings store that keeps each key as a folder below a root and each value as one file
 * holding exactly the value's bytes. makeFolderSettingsStore gives the store, createKey or openKey
 * gives a key object, and setValue, queryValue and flush act on files in that key's folder, each
 * returning a StoreResult with a status, an error text and a size. The tests check that a failed
 * or cut-short save leaves the old value and no temporary file, and that opening a key clears
 * temporaries a killed save left. They also check that linked folders, folders of another user and
 * folders writable by others are refused, and how key paths and the default root are worked out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings_store.hpp"
#include "tests/support/temp_dir.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The key path every test uses; by KeyPathsBecomeFoldersBelowTheRoot it maps to vask/Rinkaden
// below the root, because a leading "software" part is dropped whatever its case.
constexpr const char* kKey = "software\\vask\\Rinkaden";

// Copies the characters one for one into bytes, with no terminating NUL, so "xy" is a value of
// exactly two bytes.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string fileText(const fs::path& path) {
  // Binary mode, so bytes such as \0 and \xFF come back exactly as the store wrote them.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in the key's folder, so a test can see that no temporary file is left.
std::vector<std::string> folderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Sorted so a test can compare against a literal list whatever order the directory is listed in.
  std::sort(names.begin(), names.end());
  return names;
}

unsigned modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Masking with 0777 drops the file-type and setuid, setgid and sticky bits, so a folder made
  // with mode 0700 compares equal to 0700u.
  return info.st_mode & 0777;
}

TEST(SettingsStore, ValueIsOneFileOfExactlyItsBytesInTheKeysFolder) {
  TempDir root;
  const fs::path data = root.path() / "share";  // made by the store, parents too
  auto store = makeFolderSettingsStore(data);
  StoreResult result;
  auto key = store->createKey(kKey, &result);
  ASSERT_TRUE(key) << result.error;
  // The value holds NUL and 0xFF bytes, so a store that treated it as text ending at the first NUL
  // would fail the check below.
  const std::vector<uint8_t> value = {0, 1, 2, 0xFF, 0};
  EXPECT_TRUE(key->setValue("data4", value).ok());
  EXPECT_TRUE(key->flush().ok());

  const fs::path folder = data / "vask" / "Rinkaden";
  // The length 5 is passed because the literal holds NULs; without it the string would end at the
  // first \0.
  EXPECT_EQ(fileText(folder / "data4"), std::string("\0\1\2\xFF\0", 5));
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(folder / "data4"), 0600u);
  // A single entry shows that the write left no temporary file next to the value.
  EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"data4"});

  // A second key object (another run) finds it; a new value replaces the old one whole.
  auto reopened = store->openKey("SOFTWARE\\vask\\Rinkaden", &result);
  ASSERT_TRUE(reopened);
  // The buffer is 8 bytes of 0xAA, larger than the 5-byte value; result.size reports the value's
  // length and only those 5 bytes are compared.
  std::vector<uint8_t> buffer(8, 0xAA);
  result = reopened->queryValue("data4", buffer);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.size, value.size());
  EXPECT_TRUE(std::equal(value.begin(), value.end(), buffer.begin()));
  EXPECT_TRUE(reopened->setValue("data4", bytesOf("xy")).ok());
  // The two-byte value leaves a two-byte file, so nothing of the old five bytes survives past the
  // new end.
  EXPECT_EQ(fileText(folder / "data4"), "xy");
}

TEST(SettingsStore, MissingKeysValuesAndOddFilesAreToldApart) {
  TempDir root;
  auto store = makeFolderSettingsStore(root.path());
  StoreResult result;
  // openKey does not make the folder, so a key never created reports NotFound rather than Failed.
  EXPECT_FALSE(store->openKey(kKey, &result));
  EXPECT_EQ(result.status, StoreStatus::NotFound);

  auto key = store->createKey(kKey, &result);
  ASSERT_TRUE(key);
  const fs::path folder = root.path() / "vask" / "Rinkaden";
  std::vector<uint8_t> buffer(4);
  EXPECT_EQ(key->queryValue("data1", buffer).status, StoreStatus::NotFound);

  std::ofstream(folder / "data2") << "12345";
  // The file holds 5 bytes and the buffer takes 4, so the query reports TooLarge.
  EXPECT_EQ(key->queryValue("data2", buffer).status, StoreStatus::TooLarge);
  fs::create_directory(folder / "data3");
  // A folder under the value's name is neither a missing value nor a large one, so it is a plain
  // Failed.
  EXPECT_EQ(key->queryValue("data3", buffer).status, StoreStatus::Failed);
  // A value cannot replace a folder of the same name: the folder stays, nothing is left behind.
  EXPECT_FALSE(key->setValue("data3", bytesOf("ab")).ok());
  EXPECT_TRUE(fs::is_directory(folder / "data3"));
  EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"data2", "data3"}));

  // Names that would leave the folder or touch our temporary files are refused.
  for (const char* name : {"", "../data1", "a/b", ".data1.XXXXXX", ".."})
    EXPECT_FALSE(key->setValue(name, bytesOf("x")).ok()) << name;
  // The refused names left no file of any kind in the folder.
  EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"data2", "data3"}));
}

TEST(SettingsStore, KeyFolderThatCannotBeMadeIsAFailure) {
  TempDir root;
  // A plain file where the vask folder must go makes creating the key fail, and opening it fails
  // too.
  std::ofstream(root.path() / "vask") << "a file where the folder goes";
  auto store = makeFolderSettingsStore(root.path());
  StoreResult result;
  EXPECT_FALSE(store->createKey(kKey, &result));
  EXPECT_EQ(result.status, StoreStatus::Failed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(store->openKey(kKey, &result));

  // No root at all (no home folder): nothing is made anywhere.
  auto nowhere = makeFolderSettingsStore("");
  // With an empty root neither call gives a key.
  EXPECT_FALSE(nowhere->createKey(kKey, &result));
  EXPECT_FALSE(nowhere->openKey(kKey, &result));
}

TEST(SettingsStore, ReadOnlyFolderKeepsTheOldValue) {
  // With effective uid 0 the folder's permissions do not stop the write, so the test would show
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  TempDir root;
  auto store = makeFolderSettingsStore(root.path());
  auto key = store->createKey(kKey, nullptr);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->setValue("data1", bytesOf("old")).ok());
  const fs::path folder = root.path() / "vask" / "Rinkaden";
  // Read and search only: the old file can still be read, but no new file can be made or renamed
  // into the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const StoreResult result = key->setValue("data1", bytesOf("new"));
  // Write permission comes back at once, before any check, so nothing later is blocked by the
  // read-only folder.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(result.status, StoreStatus::Failed);
  EXPECT_EQ(fileText(folder / "data1"), "old");
  EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"data1"});
}

// A save killed between making its temporary file and renaming it leaves the
// file behind; the next opening of the key removes such files, and only them.
TEST(SettingsStore, OpeningTheKeyRemovesTemporariesThatACutShortSaveLeft) {
  TempDir root;
  const fs::path folder = root.path() / "vask" / "Rinkaden";
  fs::create_directories(folder);
  // Set to 0700 so the folder's mode does not depend on the umask; a group-writable folder would
  // be refused by the checks in FoldersThatOthersControlAreRefused.
  fs::permissions(folder, fs::perms::owner_all);
  // The leftovers have the form dot, "data" and digits, dot, then exactly six characters of any
  // kind.
  for (const char* stale : {".data1.Ab12Cd", ".data7.zzzzzz", ".data12.000000"})
    std::ofstream(folder / stale) << "half a save";
  // Each kept name misses that form in one way: a five-character tail, an extra part after the
  // tail, a non-digit after "data", another stem, or no leading dot.
  const std::vector<std::string> kept = {".data1.Ab12C", ".data1.Ab12Cd.x", ".dataX.Ab12Cd", ".other.Ab12Cd",
                                         "data1", "data1.Ab12Cd", "notes.txt"};
  for (const std::string& name : kept) std::ofstream(folder / name) << "keep";
  fs::create_directory(folder / ".data2.Ab12Cd");  // a folder is never ours

  struct Case {
    const char* what;
    bool create;
  };
  // Both openKey and createKey are run; a fresh leftover is written before each round, so each
  // call is shown to remove it on its own.
  for (const Case& c : {Case{"opened", false}, Case{"created", true}}) {
    SCOPED_TRACE(c.what);
    std::ofstream(folder / ".data3.Q1w2E3") << "half a save";
    auto store = makeFolderSettingsStore(root.path());
    StoreResult result;
    auto key = c.create ? store->createKey(kKey, &result) : store->openKey(kKey, &result);
    ASSERT_TRUE(key) << result.error;
    // What remains is the kept files plus the .data2.Ab12Cd folder, sorted as folderEntries sorts.
    std::vector<std::string> expected = kept;
    expected.push_back(".data2.Ab12Cd");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder), expected);
  }
}

// When the store's folder is shared, nothing below it may lead elsewhere: no
// folder reached through a link, owned by someone else or writable by others.
TEST(SettingsStore, FoldersThatOthersControlAreRefused) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path& root)> stage;  // false: cannot be staged here
    const char* says;
  };
  const Case cases[] = {
      {"key folder is a link",
       [](const fs::path& root) {
         fs::create_directories(root / "vask");
         fs::create_directories(root / "elsewhere");
         // The key folder itself is a link to a real folder elsewhere.
         fs::create_directory_symlink(root / "elsewhere", root / "vask" / "Rinkaden");
         return true;
       },
       "symbolic link"},
      {"parent folder is a link",
       [](const fs::path& root) {
         fs::create_directories(root / "elsewhere" / "Rinkaden");
         // Here the parent is the link, and its target holds a real Rinkaden folder.
         fs::create_directory_symlink(root / "elsewhere", root / "vask");
         return true;
       },
       "symbolic link"},
      {"group can write",
       [](const fs::path& root) {
         fs::create_directories(root / "vask" / "Rinkaden");
         // Mode 0770 lets the group write the key folder.
         return ::chmod((root / "vask" / "Rinkaden").c_str(), 0770) == 0;
       },
       "mode 0770"},
      {"others can write the parent",
       [](const fs::path& root) {
         fs::create_directories(root / "vask" / "Rinkaden");
         // Mode 0757 lets others write the parent folder.
         return ::chmod((root / "vask").c_str(), 0757) == 0;
       },
       "mode 0757"},
      {"another user's folder",
       [](const fs::path& root) {
         fs::create_directories(root / "vask" / "Rinkaden");
         // Only root can give a folder away; anyone else cannot stage this.
         return ::geteuid() == 0 && ::chown((root / "vask").c_str(), 65534, 65534) == 0;
       },
       "belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    // A case that cannot be staged is reported and passed over by hand, since GTEST_SKIP would
    // return from the test body and drop the cases after it.
    if (!c.stage(root.path())) {
      std::cout << "[ SKIPPED  ] " << c.what << ": cannot be staged here\n";
      continue;
    }
    auto store = makeFolderSettingsStore(root.path());
    StoreResult result;
    EXPECT_FALSE(store->createKey(kKey, &result));
    EXPECT_EQ(result.status, StoreStatus::Failed);
    // The error text must name the reason, for example "mode 0770" for the group-writable case.
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    EXPECT_FALSE(store->openKey(kKey, &result));
    EXPECT_EQ(result.status, StoreStatus::Failed);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    // Neither target a link could lead to received a value file.
    EXPECT_FALSE(fs::exists(root.path() / "elsewhere" / "Rinkaden" / "data1"));
    EXPECT_FALSE(fs::exists(root.path() / "elsewhere" / "data1"));
  }
}

// A slot that is a link is not read through it, and a save replaces the link,
// never the file it points at.
TEST(SettingsStore, ValueThatIsALinkIsNeitherReadNorWrittenThrough) {
  TempDir root;
  auto store = makeFolderSettingsStore(root.path());
  auto key = store->createKey(kKey, nullptr);
  ASSERT_TRUE(key);
  const fs::path folder = root.path() / "vask" / "Rinkaden";
  std::ofstream(root.path() / "private") << "someone's file";
  // The value's slot is made a link to a file outside the key's folder.
  fs::create_symlink(root.path() / "private", folder / "data1");
  std::vector<uint8_t> buffer(16);
  const StoreResult read = key->queryValue("data1", buffer);
  // The read fails and names the link instead of handing back the target's bytes.
  EXPECT_EQ(read.status, StoreStatus::Failed);
  EXPECT_NE(read.error.find("symbolic link"), std::string::npos) << read.error;
  // The save succeeds: the link entry itself is replaced, so the target keeps its text and data1
  // becomes a plain file.
  EXPECT_TRUE(key->setValue("data1", bytesOf("save")).ok());
  EXPECT_EQ(fileText(root.path() / "private"), "someone's file");
  EXPECT_EQ(fileText(folder / "data1"), "save");
}

// The disk fills (or the program dies) part of the way through a write.
TEST(SettingsStore, WriteThatFailsHalfWayLeavesTheOldValueAndNoTemporaryFile) {
  // At no more than 100 bytes a call, the 2088 bytes need 21 calls, so every case fails part of
  // the way through.
  const std::vector<uint8_t> newValue(2088, 0x5A);
  struct Case {
    const char* what;
    size_t acceptedBeforeFailure;  // bytes the "disk" takes before it is full
    int error;
  };
  const Case cases[] = {
      {"nothing written", 0, ENOSPC},
      {"half written", 1044, ENOSPC},
      {"all but one byte", 2087, EIO},
  };
  for (const Case& c : cases) {
    TempDir root;
    size_t accepted = 0;
    // room is what the pretend disk still takes; it never goes below zero because each call writes
    // at most room. With 1044: ten calls of 100, one of 44, then the next call sets ENOSPC and
    // returns -1.
    auto writer = [&](int fd, const void* bytes, size_t count) -> ssize_t {
      // Hands over at most 100 bytes a call, as a real short write may.
      const size_t room = c.acceptedBeforeFailure - accepted;
      if (room == 0) {
        errno = c.error;
        return -1;
      }
      const ssize_t wrote = ::write(fd, bytes, std::min({count, room, size_t(100)}));
      if (wrote > 0) accepted += size_t(wrote);
      return wrote;
    };
    auto plain = makeFolderSettingsStore(root.path());
    // The old value is saved through an ordinary store first, so only the second save meets the
    // failing writer.
    EXPECT_TRUE(plain->createKey(kKey, nullptr)->setValue("data1", bytesOf("old save")).ok());

    // This store writes values through writer, which runs out of room after acceptedBeforeFailure
    // bytes.
    auto failing = makeFolderSettingsStore(root.path(), writer);
    auto key = failing->createKey(kKey, nullptr);
    EXPECT_TRUE(key) << c.what;
    // EXPECT_TRUE does not stop the loop, so a missing key must be passed over here before it is
    // used.
    if (!key) continue;
    const StoreResult result = key->setValue("data1", newValue);
    EXPECT_EQ(result.status, StoreStatus::Failed) << c.what;
    // The error text carries strerror of the injected errno, so the reason the write gave reaches
    // the caller.
    EXPECT_NE(result.error.find(std::strerror(c.error)), std::string::npos) << result.error;
    const fs::path folder = root.path() / "vask" / "Rinkaden";
    EXPECT_EQ(fileText(folder / "data1"), "old save") << c.what;
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"data1"}) << c.what;
  }
}

TEST(SettingsStore, ShortWritesStillWriteTheWholeValue) {
  TempDir root;
  // Each call writes one byte whatever count asks for, so the 11-byte value needs 11 calls and
  // setValue must keep going until all are written.
  auto store = makeFolderSettingsStore(root.path(), [](int fd, const void* bytes, size_t) {
    return ::write(fd, bytes, 1);
  });
  auto key = store->createKey(kKey, nullptr);
  ASSERT_TRUE(key->setValue("data7", bytesOf("whole value")).ok());
  EXPECT_EQ(fileText(root.path() / "vask" / "Rinkaden" / "data7"), "whole value");
}

TEST(SettingsStore, KeyPathsBecomeFoldersBelowTheRoot) {
  // A leading "software" is dropped without regard to case, and a later "software" part is kept;
  // an empty last part, "..", ".", a bare "software" or an empty path all give "".
  const std::pair<const char*, const char*> cases[] = {
      {"software\\vask\\Rinkaden", "vask/Rinkaden"},
      {"Software\\vask\\Rinkaden", "vask/Rinkaden"},
      {"vask\\Rinkaden", "vask/Rinkaden"},
      {"software\\vask\\software", "vask/software"},
      {"software\\vask\\", ""},
      {"software\\..\\Rinkaden", ""},
      {"software\\vask\\.", ""},
      {"software", ""},
      {"", ""},
  };
  for (const auto& [key, folder] : cases) EXPECT_EQ(keyFolder(key), folder) << key;
}

TEST(SettingsStore, RootIsTheUsersDataFolder) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  // The variable's value is saved so it can be put back after the test changes it.
  const std::optional<std::string> previous = savedData ? std::optional<std::string>(savedData) : std::nullopt;
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(defaultSettingsRoot(), "/data/home");
  // A relative XDG_DATA_HOME is ignored and the root falls back to HOME/.local/share, the same as
  // when it is unset.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultSettingsRoot(), home + "/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultSettingsRoot(), home + "/.local/share");

  // If it was unset before, it stays unset from the unsetenv above.
  if (previous) setenv("XDG_DATA_HOME", previous->c_str(), 1);
}

}  // namespace
}  // namespace rk
