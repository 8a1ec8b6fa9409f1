/*
 * Exercises the registry store through Registry, which opens a store file and hands out
 * RegistryKey objects by hive and backslash-separated path, and RegistryKey, which reads, writes
 * and lists the values and subkeys of one key. CreateKey gives a writable key and makes the path
 * if needed; OpenKey gives a read-only key, or a closed one when the path is missing or invalid.
 * The fixture gives each test its own unseeded store file in a temporary folder. The tests pin
 * down case-insensitive lookup that keeps the first spelling, listing order, typed reads,
 * byte-exact strings, subtree deletion, path and size limits, rollback, seeding of the default
 * store and two writers in separate processes.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "temp_folder.h"

namespace quelda {
namespace {

using Names = std::vector<std::string>;

class RegistryTest : public ::testing::Test {
 protected:
  std::filesystem::path StoreFile() const { return temp_.Path() / "registry.sqlite3"; }

  TempFolder temp_;
  // Declared after temp_, so the folder exists before the store opens its file there; members are
  // destroyed in reverse, so the store closes before the folder is removed.
  Registry registry_{StoreFile(), Registry::Seeding::kNone};
};

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(registry_.IsOpen());
  RegistryKey key =
      registry_.CreateKey(Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral");
  ASSERT_TRUE(key.WriteInteger("Units", 2));
  ASSERT_TRUE(key.WriteInteger("UNITS", 3));  // the same value, not a second one

  // Lookup ignores letter case in every path component and in value names.
  RegistryKey read = registry_.OpenKey(Hive::kCurrentUser, "SOFTWARE\\ostrevik systems\\ZINDRAL");
  ASSERT_TRUE(read.IsOpen());
  EXPECT_EQ(read.ReadInteger("units"), 3);
  // The listed name keeps the first spelling, Units, although the later write spelled it UNITS.
  EXPECT_EQ(read.ValueNames(), Names{"Units"});

  // Creating through a differently cased path reuses the existing key, so Software still lists a
  // single subkey in its first spelling.
  registry_.CreateKey(Hive::kCurrentUser, "software\\OSTREVIK SYSTEMS\\Other");
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "Software").SubkeyNames(),
            Names{"Ostrevik Systems"});
  // The hives are separate trees.
  EXPECT_FALSE(registry_.KeyExists(Hive::kLocalMachine, "Software\\Ostrevik Systems"));
}

// Order ignores case but is otherwise character by character, not numeric: "10" comes before "9"
// because '1' is below '9', "Alpha" before "ALPHA2" as its prefix, and "B2" before "beta" because
// '2' is below 'e'.
TEST_F(RegistryTest, SubkeysListInCaseInsensitiveOrder) {
  for (const char* name : {"beta", "Alpha", "gamma", "10", "B2", "9", "ALPHA2"})
    registry_.CreateKey(Hive::kCurrentUser, std::string("Order\\") + name);
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "Order").SubkeyNames(),
            (Names{"10", "9", "Alpha", "ALPHA2", "B2", "beta", "gamma"}));
}

TEST_F(RegistryTest, ValuesListInCreationOrder) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, "Order");
  // The empty name is an ordinary entry in the list and takes its place by creation like any
  // other.
  for (const char* name : {"zeta", "alpha", "Mid", ""}) key.WriteString(name, "x");
  key.WriteInteger("ALPHA", 7);  // rewriting keeps the place
  EXPECT_EQ(key.ValueNames(), (Names{"zeta", "alpha", "Mid", ""}));

  key.DeleteValue("zeta");
  key.WriteString("Zeta", "again");  // a new value goes last
  // Deleting and writing again, even under another spelling, makes a new entry at the end that
  // keeps the new spelling.
  EXPECT_EQ(key.ValueNames(), (Names{"alpha", "Mid", "", "Zeta"}));
  // alpha kept its first spelling and its place but now holds the integer 7 from the rewrite.
  EXPECT_EQ(key.Values().front(), (RegistryValue{"alpha", 7}));
}

TEST_F(RegistryTest, ReadingTheWrongTypeFindsNothing) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, "Types");
  key.WriteString("text", "5");
  key.WriteInteger("number", -5);
  key.WriteString("", "default");
  // Reads are typed: a string holding digits is not read as an integer, nor an integer as a
  // string.
  EXPECT_EQ(key.ReadInteger("text"), std::nullopt);
  EXPECT_EQ(key.ReadString("number"), std::nullopt);
  EXPECT_EQ(key.ReadString("text"), "5");
  EXPECT_EQ(key.ReadInteger("number"), -5);
  EXPECT_EQ(key.ReadString(""), "default");
  EXPECT_EQ(key.ReadString("missing"), std::nullopt);
  // Existence ignores the value's type and the case of its name.
  EXPECT_TRUE(key.ValueExists("TEXT"));
  EXPECT_FALSE(key.ValueExists("missing"));

  key.WriteString("number", "now text");  // a write may change the type
  EXPECT_EQ(key.ReadInteger("number"), std::nullopt);
  EXPECT_EQ(key.ReadString("number"), "now text");
}

TEST_F(RegistryTest, StringsAreBytes) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, "Caf\xE9");
  // The length argument keeps the embedded zero byte that a plain literal would end the string at.
  const std::string bytes("a\0b\xE9\x80\r\n", 7);
  ASSERT_TRUE(key.WriteString("na\xEFve", bytes));
  ASSERT_TRUE(key.WriteString("empty", ""));
  // Only the ASCII letters differ in case here; the high bytes must match as they are.
  RegistryKey read = registry_.OpenKey(Hive::kCurrentUser, "CAF\xE9");
  EXPECT_EQ(read.ReadString("NA\xEFVE"), bytes);
  EXPECT_EQ(read.ReadString("empty"), "");
}

// A key from OpenKey is read-only: writes and deletes return false and leave the value as it was.
TEST_F(RegistryTest, ReadOnlyAndMissingKeys) {
  registry_.CreateKey(Hive::kCurrentUser, "Present").WriteString("v", "1");
  RegistryKey read_only = registry_.OpenKey(Hive::kCurrentUser, "Present");
  ASSERT_TRUE(read_only.IsOpen());
  EXPECT_FALSE(read_only.WriteString("v", "2"));
  EXPECT_FALSE(read_only.DeleteValue("v"));
  EXPECT_EQ(read_only.ReadString("v"), "1");

  RegistryKey missing = registry_.OpenKey(Hive::kCurrentUser, "Absent\\Deeper");
  EXPECT_FALSE(missing.IsOpen());
  // A missing path gives a closed key that reads nothing and lists nothing.
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "Absent"));  // opening creates nothing
  EXPECT_EQ(missing.ReadString("v"), std::nullopt);
  EXPECT_TRUE(missing.SubkeyNames().empty());
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubtreeAndNothingElse) {
  registry_.CreateKey(Hive::kCurrentUser, "A\\B").WriteString("b", "1");
  RegistryKey deep = registry_.CreateKey(Hive::kCurrentUser, "A\\B\\C\\D");
  deep.WriteInteger("d", 1);
  registry_.CreateKey(Hive::kCurrentUser, "A\\B2").WriteString("b2", "kept");
  registry_.CreateKey(Hive::kLocalMachine, "A\\B").WriteString("b", "other hive");

  // A leading separator and other letter case still name A\B; the delete takes B with C and D
  // below it.
  ASSERT_TRUE(registry_.DeleteKey(Hive::kCurrentUser, "\\a\\b"));
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "A\\B"));
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "A\\B\\C"));
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "A").SubkeyNames(), Names{"B2"});
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "A\\B2").ReadString("b2"), "kept");
  // The same path in the other hive keeps its value.
  EXPECT_EQ(registry_.OpenKey(Hive::kLocalMachine, "A\\B").ReadString("b"), "other hive");

  // A key opened before the delete is gone, and a new key of that name starts empty.
  EXPECT_FALSE(deep.WriteInteger("d", 2));
  EXPECT_TRUE(deep.Values().empty());
  EXPECT_TRUE(registry_.CreateKey(Hive::kCurrentUser, "A\\B\\C\\D").Values().empty());

  EXPECT_FALSE(registry_.DeleteKey(Hive::kCurrentUser, "A\\Missing"));
  EXPECT_FALSE(registry_.DeleteKey(Hive::kCurrentUser, ""));  // a hive stays
  // A lone separator also names the hive root and is refused the same way.
  EXPECT_FALSE(registry_.DeleteKey(Hive::kCurrentUser, "\\"));
  EXPECT_TRUE(registry_.KeyExists(Hive::kCurrentUser, "A\\B2"));
}

// Empty components arise when a name the path is built from is empty; such keys must neither be
// found nor created, so the write is skipped instead of landing on the parent.
TEST_F(RegistryTest, PathsWithAnEmptyComponentCannotBeOpened) {
  registry_.CreateKey(Hive::kCurrentUser, "Identities\\Software").WriteString("v", "1");
  // A single component one byte over the key-name limit is refused like an empty one.
  const std::string too_long_name(kMaxRegistryKeyNameBytes + 1, 'k');
  for (const std::string& path :
       std::vector<std::string>{"Identities\\\\Software", "\\\\Identities", "Identities\\\\",
                                "Identities\\Software\\\\", "\\\\", too_long_name}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(registry_.OpenKey(Hive::kCurrentUser, path).IsOpen());
    EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, path));
    // CreateKey on a refused path gives a key whose writes fail, so nothing lands on a parent.
    EXPECT_FALSE(registry_.CreateKey(Hive::kCurrentUser, path).WriteString("v", "2"));
    EXPECT_FALSE(registry_.DeleteKey(Hive::kCurrentUser, path));
  }
  // The empty path opens the hive root, which shows that none of the attempts above created a key.
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "").SubkeyNames(), Names{"Identities"});
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "Identities").SubkeyNames(), Names{"Software"});
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, "Identities\\Software").ReadString("v"), "1");
  // One leading and one trailing separator are fine.
  EXPECT_TRUE(registry_.OpenKey(Hive::kCurrentUser, "\\Identities\\Software\\").IsOpen());
}

// Exactly the limit fits and one byte over is refused, for data and names alike; a refused write
// leaves no value behind.
TEST_F(RegistryTest, OversizedValuesAreRefused) {
  RegistryKey key = registry_.CreateKey(Hive::kCurrentUser, "Limits");
  EXPECT_FALSE(key.WriteString("big", std::string(kMaxRegistryStringBytes + 1, 'x')));
  EXPECT_FALSE(key.WriteInteger(std::string(kMaxRegistryValueNameBytes + 1, 'n'), 1));
  EXPECT_TRUE(key.WriteString("fits", std::string(kMaxRegistryStringBytes, 'x')));
  EXPECT_EQ(key.ValueNames(), Names{"fits"});
}

// When the callback returns false, RunAtomically returns false and undoes every write made inside
// it.
TEST_F(RegistryTest, RunAtomicallyRollsBackEverything) {
  const bool done = registry_.RunAtomically([&] {
    registry_.CreateKey(Hive::kCurrentUser, "Batch").WriteString("a", "1");
    return false;
  });
  EXPECT_FALSE(done);
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "Batch"));
}

// Nothing can be created below /dev/null, so the store fails to open; a closed store hands out
// closed keys and reports no key, not even the hive root.
TEST(RegistryStore, UnusableFileGivesAClosedStore) {
  Registry registry("/dev/null/registry.sqlite3");
  EXPECT_FALSE(registry.IsOpen());
  EXPECT_FALSE(registry.CreateKey(Hive::kCurrentUser, "A").IsOpen());
  EXPECT_FALSE(registry.KeyExists(Hive::kCurrentUser, ""));
}

// QUELDA_ROOT moves the default store to config/quelda/registry.sqlite3 beneath it. The first open
// creates that file and seeds Windows facts whose paths map back to the host's known folders. A
// seeded value deleted afterwards is still gone after reopening, so an existing store is not
// seeded again.
TEST(RegistryStore, DefaultStoreLivesUnderQueldaRootAndIsSeededOnce) {
  TempFolder temp;
  ScopedEnv sandbox("QUELDA_ROOT", temp.Path().c_str());
  const auto expected_file = temp.Path() / "config" / "quelda" / "registry.sqlite3";
  EXPECT_EQ(Registry::DefaultFile(), expected_file);
  // Read from the same environment the store sees, so both resolve under the temporary root.
  const KnownFolders folders = KnownFolders::FromEnvironment();
  {
    // Kept in its own block so this store is closed before the reopen below.
    Registry registry;
    ASSERT_TRUE(registry.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(expected_file));

    // The seeded Windows facts lead to the C root and to the person's own folders.
    RegistryKey windows =
        registry.OpenKey(Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion");
    const auto program_files = windows.ReadString("ProgramFilesDir");
    const auto system_root = windows.ReadString("SystemRoot");
    ASSERT_TRUE(program_files && system_root);
    EXPECT_EQ(HostPath(*program_files).parent_path(), folders.drive_c);
    EXPECT_EQ(HostPath(*system_root).parent_path(), folders.drive_c);
    // The odd case in MicroSoft also exercises case-insensitive lookup of the seeded keys.
    RegistryKey shell =
        registry.OpenKey(Hive::kCurrentUser,
                         "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    EXPECT_EQ(HostPath(shell.ReadString("Desktop").value_or("")), folders.desktop);
    EXPECT_EQ(HostPath(shell.ReadString("Personal").value_or("")), folders.documents);
    EXPECT_EQ(HostPath(shell.ReadString("My Pictures").value_or("")), folders.pictures);
    EXPECT_TRUE(shell.ReadString("Start Menu").has_value());
    EXPECT_TRUE(registry
                    .OpenKey(Hive::kLocalMachine,
                             "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList")
                    .ValueExists("ProfilesDirectory"));

    // CreateKey is used for its writable handle to the existing key; a key from OpenKey would
    // refuse the delete.
    registry.CreateKey(Hive::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion")
        .DeleteValue("ProgramFilesDir");
  }
  Registry reopened;
  EXPECT_FALSE(reopened.OpenKey(Hive::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion")
                   .ValueExists("ProgramFilesDir"));
}

// Two processes that open a new store at the same moment and then write into it side by side
// must not lose a single write.
TEST(RegistryStore, TwoProcessesWriteConcurrently) {
  // Each process writes 300 values, and every one of them must be readable afterwards.
  constexpr int kProcesses = 2;
  constexpr int kWritesEach = 300;
  TempFolder temp;
  const auto file = temp.Path() / "shared.sqlite3";

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // Each child runs the whole write loop and leaves through _exit, which skips the parent's exit
    // handlers and buffer flushing; exit status 1 reports a failed open or write.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Registry registry(file);
      int failures = registry.IsOpen() ? 0 : 1;
      for (int i = 0; i < kWritesEach; ++i) {
        // i % 7 spreads the writes over seven keys that both processes create, so they race on key
        // creation as well as on values.
        RegistryKey key =
            registry.CreateKey(Hive::kCurrentUser, "Shared\\Key" + std::to_string(i % 7));
        const std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
        // Each value is unique to its writer, e.g. p 1 and i 5 write 305 under p1_5.
        if (!key.WriteInteger(name, p * kWritesEach + i)) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // Opened only after both children have exited, so it sees each write that was committed, and all
  // 600 are checked.
  Registry registry(file);
  EXPECT_EQ(registry.OpenKey(Hive::kCurrentUser, "Shared").SubkeyNames().size(), 7u);
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kWritesEach; ++i) {
      RegistryKey key = registry.OpenKey(Hive::kCurrentUser, "Shared\\Key" + std::to_string(i % 7));
      const std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
      EXPECT_EQ(key.ReadInteger(name), p * kWritesEach + i) << name;
    }
  }
}

}  // namespace
}  // namespace quelda
