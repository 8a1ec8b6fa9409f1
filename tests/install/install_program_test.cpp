/*
 * Exercises installing and uninstalling the program inside a sandboxed home. The fixture builds
 * the install places and options, and each test reaches InstallProgram, UninstallProgram or
 * IsInstalled through small wrappers. Tests then check files on disk, the in-memory registry and
 * the helper commands the recording runner captured. The file helpers read and write whole files
 * in binary mode and list files recursively, so assertions compare exact bytes and exact file
 * sets. Many tests call Install or Uninstall more than once on one fixture, changing places_ or
 * options_ between calls, to check how a later run treats what an earlier run left.
 */
#include "install/install_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "install/program_registration.h"
#include "platform/program_runner.h"
#include "platform/registry.h"
#include "platform/temp_folder.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A missing file gives an empty string, because the unopened
// stream yields an empty iterator range.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates any missing parent folders first, so a test can place a file anywhere in the sandbox.
// Existing content is replaced.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Returns 0 when stat fails. A test compares the number before and after a call to tell whether a
// file was left in place or written anew.
ino_t Inode(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every file below a folder, relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  // A sorted set makes two listings compare equal whatever order the directory walk visits entries
  // in.
  std::set<std::string> files;
  // Directories are skipped, so an empty folder left behind does not show here; tests check
  // folders separately with fs::exists.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

// The report's failures for a test's message, one a line.
std::string Failures(const InstallReport& report) {
  // Each line is the issue's numeric value, then the subject and the reason. It is streamed into
  // assertion messages so a failing test shows the whole report.
  std::string text;
  for (const InstallMessage& failure : report.failures)
    text += std::to_string(static_cast<int>(failure.issue)) + " " + failure.subject + " " +
            failure.reason + "\n";
  return text;
}

// A sandbox home with every desktop folder in it, a downloaded program to install, an empty
// registry store and a runner that records the helper commands and runs none.
class InstallTest : public ::testing::Test {
 protected:
  // Only the sandbox root comes from the temp folder; every place the install touches is derived
  // from it, so nothing outside the sandbox is written.
  void SetUp() override {
    const fs::path root = temp_.Path();
    // The install folder mirrors a C drive tree three levels below Program Files; uninstall tests
    // check that the levels it created go and Program Files stays.
    places_.installFolder = root / "c" / "Program Files" / "Ostrevik Systems" / "Zindral";
    places_.dataHome = root / "home" / ".local" / "share";
    places_.configHome = root / "home" / ".config";
    // A single system data folder, which the installed-check tests fill by hand to simulate a
    // system-wide install.
    places_.dataDirs = {root / "system"};
    places_.home = root / "home";
    places_.desktop = root / "home" / "Desktop";
    // The desktop exists so the install writes a shortcut there; tests that want no shortcut
    // repoint places_.desktop instead.
    fs::create_directories(places_.desktop);
    // Only Program Files is created, so the install must make the two folders below it and the
    // uninstall may remove exactly those.
    fs::create_directories(root / "c" / "Program Files");
    download_ = root / "Downloads" / "quelda";
    Write(download_, "program version 1");
    // The download gets owner-only permissions, so the later 0755 check shows the install sets the
    // mode itself rather than copying it.
    fs::permissions(download_, fs::perms::owner_all);
    options_.runningExecutable = download_;
    options_.units = 2;
    options_.serviceDomain = "cards.example.org";
    // Icons are keyed by pixel size. The first test expects each size under the matching hicolor
    // folder, and the 128 one copied again into the install folder.
    options_.icons = {{48, {1, 2, 3}}, {128, {4, 5, 6, 7}}};
  }

  // The wrappers read the fixture's members at call time, so a test changes places_ or options_
  // and then calls again to install with the new values.
  InstallReport Install() { return InstallProgram(places_, registry_, runner_, options_); }
  InstallReport Uninstall() {
    return UninstallProgram(places_, registry_, runner_, options_.serviceDomain);
  }
  bool Installed() { return IsInstalled(places_, runner_); }

  fs::path Entry(const char* id) const { return places_.dataHome / "applications" / id; }

  TempFolder temp_;
  InstallPlaces places_;
  InstallOptions options_;
  fs::path download_;
  // An in-memory store with no seeding, so any key a test finds was written by the install.
  Registry registry_{":memory:", Registry::Seeding::kNone};
  // Helper programs count as absent until a test calls MakeAvailable; a test sets a command's
  // result with SetAnswer, and every call is recorded for later checks.
  RecordingProgramRunner runner_;
};

TEST_F(InstallTest, InstallPutsTheProgramItsIconsEntriesAndFileTypesInPlace) {
  const InstallReport report = Install();
  ASSERT_TRUE(report.ok) << Failures(report);
  const fs::path executable = places_.installFolder / "quelda";
  EXPECT_EQ(Read(executable), "program version 1");
  // Masking with perms::all keeps only the permission bits. The 0700 download must end up as 0755.
  EXPECT_EQ(fs::status(executable).permissions() & fs::perms::all, fs::perms(0755));
  // The install folder gets the 128-pixel icon's bytes, not the 48-pixel one's.
  EXPECT_EQ(Read(places_.installFolder / "quelda.png"), std::string("\4\5\6\7"));
  EXPECT_EQ(Read(places_.dataHome / "icons/hicolor/48x48/apps/quelda.png"), std::string("\1\2\3"));
  EXPECT_EQ(Read(places_.dataHome / "icons/hicolor/128x128/apps/quelda.png"),
            std::string("\4\5\6\7"));

  // The path holds "Program Files" with a space, so the Exec line must quote it for the argument
  // split to keep it whole.
  const std::string quoted = "\"" + executable.string() + "\"";
  EXPECT_NE(Read(Entry("quelda.desktop")).find("Exec=" + quoted + " -open %f"), std::string::npos);
  EXPECT_NE(Read(Entry("quelda-template.desktop")).find("Exec=" + quoted + " -template %f"),
            std::string::npos);
  const fs::path shortcut = places_.desktop / "Zindral.desktop";
  // The desktop shortcut is a byte-for-byte copy of the main application entry, and it must be
  // executable for the desktop to launch it.
  EXPECT_EQ(Read(shortcut), Read(Entry("quelda.desktop")));
  EXPECT_EQ(fs::status(shortcut).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);

  // One shared-mime package declares both types: the card type with two globs and the template
  // type with one.
  const std::string package = Read(places_.dataHome / "mime/packages/quelda.xml");
  for (const char* part :
       {"type=\"application/x-quelda\"", "<glob pattern=\"*.ac\"/>", "<glob pattern=\"*.ad\"/>",
        "type=\"application/x-quelda-template\"", "<glob pattern=\"*.at\"/>"})
    EXPECT_NE(package.find(part), std::string::npos) << part;
  // Without xdg-mime on this desktop, the defaults are written into mimeapps.list directly.
  EXPECT_EQ(Read(places_.configHome / "mimeapps.list"),
            "[Default Applications]\napplication/x-quelda=quelda.desktop\n"
            "application/x-quelda-template=quelda-template.desktop\n");
  // After a complete install with no helper programs available, the installed check answers yes
  // from the files alone.
  EXPECT_TRUE(Installed());
}

TEST_F(InstallTest, InstallWritesTheRegistryRecordOfTheProgram) {
  // Values carry their type. An int32 row only matches an integer value, and a string row only
  // matches a string, even when the text would look the same.
  ASSERT_TRUE(Install().ok);
  const std::string exe = (places_.installFolder / "quelda").string();
  const std::string icon = (places_.installFolder / "quelda.png").string();
  const struct {
    Hive hive;
    const char* key;
    const char* value;
    RegistryData data;
  } rows[] = {
      {Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral",
       "UninstallString", exe + " -uninstall"},
      {Hive::kLocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Uninstall\\Zindral",
       "SoftwareID", std::string("2384597")},
      {Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral",
       "VersionID", std::int32_t{537}},
      {Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral",
       "SoftwareRelease", std::string("2000")},
      {Hive::kClassesRoot, "\\.ad", "", std::string("Zindral")},
      {Hive::kClassesRoot, "\\.ac", "Content Type", std::string("application/x-quelda")},
      {Hive::kClassesRoot, "\\.at", "", std::string("Zindral.Template")},
      {Hive::kClassesRoot, "\\Zindral\\DefaultIcon", "", icon},
      {Hive::kClassesRoot, "\\Zindral\\shell\\open\\command", "", exe + " -open %1"},
      {Hive::kClassesRoot, "\\Zindral.Template\\shell\\open\\command", "", exe + " -template %1"},
      {Hive::kClassesRoot, "\\Zindral.Template\\shell\\open\\ddeexec", "",
       std::string("[open(\"%1\")]")},
      {Hive::kClassesRoot, "\\Zindral.Template\\shell\\open\\ddeexec\\Topic", "",
       std::string("TirmTemplate")},
      {Hive::kClassesRoot, "\\MIME\\Database\\Content Type\\application/x-quelda-template",
       "Extension", std::string(".at")},
      {Hive::kCurrentUser, "\\Software\\Ostrevik Systems\\Zindral", "units", std::int32_t{2}},
      {Hive::kCurrentUser,
       "\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History\\"
       "cards.example.org",
       "", std::int32_t{1}},
  };
  // An empty value name reads the key's unnamed value. The key and name go into the message so a
  // failure names its row.
  for (const auto& row : rows)
    EXPECT_EQ(registry_.OpenKey(row.hive, row.key).ReadValue(row.value), row.data)
        << row.key << " " << row.value;
}

TEST_F(InstallTest, TheDesktopsHelperCommandsRunOnTheInstallsOwnFolders) {
  // With all four helpers available, the install runs them instead of updating the caches and
  // defaults itself.
  for (const char* program : {"update-mime-database", "update-desktop-database", "xdg-mime", "gio"})
    runner_.MakeAvailable(program);
  ASSERT_TRUE(Install().ok);
  std::vector<std::vector<std::string>> commands;
  for (const RecordingProgramRunner::Call& call : runner_.Calls()) {
    commands.push_back(call.argv);
    // gio only marks the shortcut, so it is exempt. The other helpers must see the sandbox's data
    // and config homes, or they would update the real home's databases.
    if (call.argv.front() == "gio") continue;
    EXPECT_EQ(call.environment.at("XDG_DATA_HOME"), places_.dataHome.string());
    EXPECT_EQ(call.environment.at("XDG_CONFIG_HOME"), places_.configHome.string());
  }
  const std::string shortcut = (places_.desktop / "Zindral.desktop").string();
  const std::vector<std::vector<std::string>> expected = {
      {"gio", "set", shortcut, "metadata::trusted", "true"},
      {"update-mime-database", (places_.dataHome / "mime").string()},
      {"update-desktop-database", (places_.dataHome / "applications").string()},
      {"xdg-mime", "default", "quelda.desktop", "application/x-quelda"},
      {"xdg-mime", "default", "quelda-template.desktop", "application/x-quelda-template"},
  };
  // The order is checked too: the shortcut is marked first, then both databases are rebuilt, and
  // then one xdg-mime default is set for each type.
  EXPECT_EQ(commands, expected);
  // xdg-mime keeps the defaults itself; the program does not write them a second time.
  EXPECT_FALSE(fs::exists(places_.configHome / "mimeapps.list"));
}

TEST_F(InstallTest, InstallingFromTheInstalledCopyCopiesNothingButRegistersAgain) {
  ASSERT_TRUE(Install().ok);
  const fs::path executable = places_.installFolder / "quelda";
  // Records the inode so the test can show that a run from the installed copy does not rewrite the
  // executable.
  const ino_t inode = Inode(executable);
  // One registry key and one desktop entry are removed between runs, to show the second run
  // re-registers them although it copies nothing.
  registry_.DeleteKey(Hive::kClassesRoot, "\\.at");
  fs::remove(Entry("quelda-template.desktop"));
  // The running executable is now the installed file itself, so source and destination are the
  // same path.
  options_.runningExecutable = executable;
  ASSERT_TRUE(Install().ok);
  EXPECT_EQ(Inode(executable), inode);
  EXPECT_EQ(Read(executable), "program version 1");
  EXPECT_TRUE(registry_.KeyExists(Hive::kClassesRoot, "\\.at"));
  EXPECT_TRUE(fs::exists(Entry("quelda-template.desktop")));
}

TEST_F(InstallTest, ANewerDownloadReplacesTheInstalledProgramAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(Install().ok);
  Write(download_, "program version 2");
  ASSERT_TRUE(Install().ok);
  EXPECT_EQ(Read(places_.installFolder / "quelda"), "program version 2");
  // Only the two expected files remain, so whatever the replacement used on the way is gone.
  EXPECT_EQ(FilesBelow(places_.installFolder), (std::set<std::string>{"quelda", "quelda.png"}));
}

TEST_F(InstallTest, AClearedDesktopIconRemovesTheShortcutOfAnEarlierInstall) {
  ASSERT_TRUE(Install().ok);
  ASSERT_TRUE(fs::exists(places_.desktop / "Zindral.desktop"));
  // Both switches are turned off for the second run. The desktop switch decides the shortcut, and
  // the menu switch the NoDisplay line checked below.
  options_.desktopIcon = false;
  options_.startMenu = false;
  ASSERT_TRUE(Install().ok);
  EXPECT_FALSE(fs::exists(places_.desktop / "Zindral.desktop"));
  // Without the menu the entry stays hidden there, and still opens card files.
  const std::string entry = Read(Entry("quelda.desktop"));
  EXPECT_NE(entry.find("NoDisplay=true"), std::string::npos);
  EXPECT_NE(entry.find("-open %f"), std::string::npos);
  // Hiding the entry from the menu does not stop it counting as installed.
  EXPECT_TRUE(Installed());
}

TEST_F(InstallTest, ADesktopFolderThatIsMissingOrTheHomeFolderGetsNoShortcut) {
  // Both the missing folder and the home folder itself must be skipped without failing the
  // install, and neither may get a shortcut.
  for (const fs::path& desktop : {places_.home / "NoSuchDesktop", places_.home}) {
    places_.desktop = desktop;
    const InstallReport report = Install();
    EXPECT_TRUE(report.ok) << Failures(report);
    EXPECT_FALSE(fs::exists(desktop / "Zindral.desktop")) << desktop;
  }
}

TEST_F(InstallTest, AProgramThatCannotBeCopiedRegistersNothing) {
  // Shared by both failure cases: no data or config folder, no classes-root or machine keys, and a
  // negative installed check.
  const auto nothingRegistered = [this] {
    EXPECT_FALSE(fs::exists(places_.dataHome));
    EXPECT_FALSE(fs::exists(places_.configHome));
    EXPECT_TRUE(registry_.OpenKey(Hive::kClassesRoot, "").SubkeyNames().empty());
    EXPECT_TRUE(registry_.OpenKey(Hive::kLocalMachine, "").SubkeyNames().empty());
    EXPECT_FALSE(Installed());
  };
  // The source lies under a folder that does not exist, so reading it fails before anything is
  // copied.
  options_.runningExecutable = temp_.Path() / "missing" / "quelda";
  InstallReport report = Install();
  EXPECT_FALSE(report.ok);
  ASSERT_EQ(report.failures.size(), 1u) << Failures(report);
  EXPECT_EQ(report.failures[0].issue, InstallIssue::kCannotRead);
  EXPECT_EQ(report.failures[0].subject, options_.runningExecutable.string());
  EXPECT_FALSE(report.failures[0].reason.empty());
  nothingRegistered();
  // Not even the folder above the install folder is created when the source cannot be read.
  EXPECT_FALSE(fs::exists(places_.installFolder.parent_path()));

  // A file where the install folder should be.
  options_.runningExecutable = download_;
  // A regular file at the install folder's path blocks creating the folder, so the copy fails even
  // though the source is readable.
  Write(places_.installFolder, "in the way");
  ASSERT_TRUE(fs::is_regular_file(places_.installFolder));
  report = Install();
  EXPECT_FALSE(report.ok);
  nothingRegistered();
}

TEST_F(InstallTest, AFailedRegistrationStepLeavesTheProgramNotInstalled) {
  runner_.MakeAvailable("update-mime-database");
  // Only this exact argv gets exit code 1; the run is recorded like any other.
  runner_.SetAnswer({"update-mime-database", (places_.dataHome / "mime").string()},
                    ProgramRun{1, {}});
  const InstallReport report = Install();
  EXPECT_FALSE(report.ok);
  // The subject is the command line joined with spaces, and the reason is left empty.
  const InstallMessage failed{InstallIssue::kCommandFailed,
                              "update-mime-database " + (places_.dataHome / "mime").string(),
                              {}};
  EXPECT_EQ(report.failures, std::vector<InstallMessage>{failed}) << Failures(report);
  // The uninstall record and mimeapps.list are both absent after the failed step.
  EXPECT_FALSE(registry_.KeyExists(
      Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zindral"));
  EXPECT_FALSE(fs::exists(places_.configHome / "mimeapps.list"));
  EXPECT_FALSE(Installed());
}

TEST_F(InstallTest, UninstallRemovesExactlyWhatTheInstallMade) {
  // What the person has besides the program.
  Write(places_.configHome / "mimeapps.list",
        "[Default Applications]\ntext/plain=gedit.desktop\n\n"
        "[Added Associations]\napplication/x-quelda=viewer.desktop;\n");
  Write(places_.dataHome / "applications" / "viewer.desktop", "[Desktop Entry]\n");
  Write(places_.desktop / "notes.txt", "mine");
  // Product settings with two print values, another value and a subkey. The uninstall must keep
  // only the two print values.
  RegistryKey settings = registry_.CreateKey(Hive::kCurrentUser, ProductSettingsKey());
  settings.WriteString("printVars1", "8.5");
  settings.WriteString("printVarsOpt", "11110");
  settings.WriteInteger("hints", 1);
  registry_.CreateKey(Hive::kCurrentUser, ProductSettingsKey() + "\\CustomColors");
  // Snapshot taken before the install. After the uninstall the file set must match it exactly, so
  // nothing may be added or lost.
  const std::set<std::string> before = FilesBelow(temp_.Path());

  ASSERT_TRUE(Install().ok);
  // Made available only after the install, so the single call counted at the end is the
  // uninstall's own run.
  runner_.MakeAvailable("update-desktop-database");
  const InstallReport report = Uninstall();
  EXPECT_TRUE(report.ok) << Failures(report);
  EXPECT_EQ(FilesBelow(temp_.Path()), before);
  // The person's defaults and associations, including one naming the card type, come through
  // unchanged.
  EXPECT_EQ(Read(places_.configHome / "mimeapps.list"),
            "[Default Applications]\ntext/plain=gedit.desktop\n\n"
            "[Added Associations]\napplication/x-quelda=viewer.desktop;\n");
  EXPECT_FALSE(fs::exists(places_.installFolder.parent_path()));
  // The folder above the install folder's parent survives, since the install did not create it.
  EXPECT_TRUE(fs::exists(places_.installFolder.parent_path().parent_path()));
  EXPECT_FALSE(fs::exists(places_.dataHome / "mime"));
  EXPECT_FALSE(fs::exists(places_.dataHome / "icons"));
  // The print settings stay; everything else the program kept goes.
  const RegistryKey kept = registry_.OpenKey(Hive::kCurrentUser, ProductSettingsKey());
  EXPECT_EQ(kept.ValueNames(), (std::vector<std::string>{"printVars1", "printVarsOpt"}));
  EXPECT_TRUE(kept.SubkeyNames().empty());
  // Every key the registration names must be gone, for the same service domain the install used.
  for (const RegistrationKey& key : RegistrationKeys(options_.serviceDomain))
    EXPECT_FALSE(registry_.KeyExists(key.hive, key.path)) << key.path;
  // Only the Database subkey goes; the next test shows the MIME key itself stays.
  EXPECT_FALSE(registry_.KeyExists(Hive::kClassesRoot, "\\MIME\\Database"));
  EXPECT_EQ(runner_.CallsOf("update-desktop-database").size(), 1u);
  EXPECT_FALSE(Installed());
}

TEST_F(InstallTest, UninstallWithoutAnyOtherSettingsLeavesNoFileAndNoKey) {
  ASSERT_TRUE(Install().ok);
  ASSERT_TRUE(Uninstall().ok);
  // Only the download remains, so every file the install wrote was removed.
  EXPECT_EQ(FilesBelow(temp_.Path()), std::set<std::string>{"Downloads/quelda"});
  // Each hive keeps a single empty top-level key, Software or MIME, and nothing below it is
  // compared here.
  for (const Hive hive : {Hive::kCurrentUser, Hive::kLocalMachine, Hive::kClassesRoot})
    EXPECT_EQ(registry_.OpenKey(hive, "").SubkeyNames(),
              hive == Hive::kClassesRoot ? std::vector<std::string>{"MIME"}
                                         : std::vector<std::string>{"Software"});
}

// The desktop's tools at work: update-desktop-database wrote a handler cache beside our entries,
// which names them (or nothing, after an earlier uninstall ran the tool again).
TEST_F(InstallTest, UninstallRemovesTheHandlerCacheLeftWithoutAnyEntry) {
  runner_.MakeAvailable("update-desktop-database");
  // Two caches: one listing both entries and one already empty. Each run must delete the cache
  // along with the entries.
  for (const std::string cache : {"[MIME Cache]\napplication/x-quelda=quelda.desktop;\n"
                                  "application/x-quelda-template=quelda-template.desktop;\n",
                                  "[MIME Cache]\n"}) {
    ASSERT_TRUE(Install().ok);
    // The cache is written after the install, imitating the tool's output beside the entries.
    Write(places_.dataHome / "applications" / "mimeinfo.cache", cache);
    const std::size_t runsBefore = runner_.CallsOf("update-desktop-database").size();
    ASSERT_TRUE(Uninstall().ok);
    EXPECT_EQ(FilesBelow(temp_.Path()), std::set<std::string>{"Downloads/quelda"}) << cache;
    EXPECT_FALSE(fs::exists(places_.dataHome / "applications"));
    // Nothing is left for the tool to look at.
    EXPECT_EQ(runner_.CallsOf("update-desktop-database").size(), runsBefore);
  }
}

// The private C tree in the data folder (where the program puts it): the folders the install
// made go when they are left empty; a folder with anything else in it stays.
TEST_F(InstallTest, UninstallRemovesTheEmptyFoldersOfTheInstallInTheDataFolder) {
  // This run puts the install folder inside the data home, so cleanup has to walk up through
  // folders in the data home as well.
  const fs::path drive = places_.dataHome / "quelda" / "drive_c";
  places_.installFolder = drive / "Program Files" / "Ostrevik Systems" / "Zindral";
  ASSERT_TRUE(Install().ok);
  ASSERT_TRUE(Uninstall().ok);
  // With nothing else there, every folder up to and including the quelda folder goes.
  EXPECT_FALSE(fs::exists(places_.dataHome / "quelda"));

  ASSERT_TRUE(Install().ok);
  // A foreign file under Program Files keeps that folder and drive_c, while the vendor folder
  // above the install still goes.
  Write(drive / "Program Files" / "Other" / "tool", "theirs");
  ASSERT_TRUE(Uninstall().ok);
  EXPECT_FALSE(fs::exists(drive / "Program Files" / "Ostrevik Systems"));
  EXPECT_EQ(Read(drive / "Program Files" / "Other" / "tool"), "theirs");
}

TEST_F(InstallTest, UninstallSaysWhatItCouldNotRemove) {
  ASSERT_TRUE(Install().ok);
  // A folder where the desktop entry was cannot be removed as a file.
  fs::remove(Entry("quelda.desktop"));
  // A folder with a child sits at the entry's path, so removing it as a file fails.
  fs::create_directories(Entry("quelda.desktop") / "inside");
  const InstallReport report = Uninstall();
  EXPECT_FALSE(report.ok);
  // The failure's subject is the entry's path, with an empty reason.
  const InstallMessage left{InstallIssue::kStillThere, Entry("quelda.desktop").string(), {}};
  EXPECT_EQ(report.failures, std::vector<InstallMessage>{left}) << Failures(report);
}

TEST_F(InstallTest, ASystemWideInstallCountsWhenItsEntryIsTheTemplatesDefault) {
  const fs::path system = places_.dataDirs.front();
  const fs::path program = system / "bin" / "quelda";
  // A system entry and handler cache with nothing in the home. The check reads the entry's Exec
  // line to find the program.
  Write(system / "applications" / "quelda-template.desktop",
        "[Desktop Entry]\nExec=" + program.string() + " -template %f\n");
  Write(system / "applications" / "mimeinfo.cache",
        "[MIME Cache]\napplication/x-quelda-template=quelda-template.desktop;\n");
  EXPECT_FALSE(Installed());  // the program itself is missing
  Write(program, "program");
  // Owner-only permissions still include execute, which is enough for the program to count as
  // present.
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_TRUE(Installed());
  // The person chose another program for templates.
  Write(places_.configHome / "mimeapps.list",
        "[Default Applications]\napplication/x-quelda-template=other.desktop\n");
  EXPECT_FALSE(Installed());
}

// A packaged install: the entries and the program in the system tree (as the Debian package puts
// them under /usr), nothing in the person's home, xdg-mime asked with the system folders.
TEST_F(InstallTest, APackagedInstallFoundThroughXdgMimeCountsWithoutAPersonalInstall) {
  runner_.MakeAvailable("xdg-mime");
  const fs::path system = places_.dataDirs.front();
  const fs::path program = temp_.Path() / "usr" / "bin" / "quelda";
  Write(system / "applications" / "quelda-template.desktop",
        "[Desktop Entry]\nType=Application\nExec=" + program.string() +
            " -template %f\nNoDisplay=true\n");
  const std::vector<std::string> query = {"xdg-mime", "query", "default",
                                          "application/x-quelda-template"};
  // xdg-mime reports the template entry as the default for every query in the loop.
  runner_.SetAnswer(query, ProgramRun{0, "quelda-template.desktop\n"});
  struct Case {
    bool programPresent;
    bool entryPresent;
    bool installed;
  };
  // Three cases: program missing, both present, and entry removed. The last one removes the entry
  // for good, so the order matters.
  for (const Case& c :
       {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
    // The program is removed on every pass and rewritten only when the case needs it, so each case
    // starts from a known state.
    fs::remove(program);
    if (c.programPresent) {
      Write(program, "program");
      fs::permissions(program, fs::perms::owner_all);
    }
    if (!c.entryPresent) fs::remove(system / "applications" / "quelda-template.desktop");
    EXPECT_EQ(Installed(), c.installed) << c.programPresent << c.entryPresent;
  }
  // The checks create nothing in the person's data folder.
  EXPECT_FALSE(fs::exists(places_.dataHome / "applications"));
  // xdg-mime looked in the same system folders as the check did.
  const std::vector<RecordingProgramRunner::Call> calls = runner_.CallsOf("xdg-mime");
  ASSERT_FALSE(calls.empty());
  // The last query's environment carries both the system data folders and the personal data home.
  EXPECT_EQ(calls.back().environment.at("XDG_DATA_DIRS"), system.string());
  EXPECT_EQ(calls.back().environment.at("XDG_DATA_HOME"), places_.dataHome.string());
}

TEST_F(InstallTest, TheInstalledCheckAsksXdgMimeWhereItIsInstalled) {
  runner_.MakeAvailable("xdg-mime");
  ASSERT_TRUE(Install().ok);
  const std::vector<std::string> query = {"xdg-mime", "query", "default",
                                          "application/x-quelda-template"};
  // A full install is not enough on its own: while xdg-mime is available and gives no answer
  // naming the entry, the check says no.
  EXPECT_FALSE(Installed());
  runner_.SetAnswer(query, ProgramRun{0, "quelda-template.desktop\n"});
  EXPECT_TRUE(Installed());
  // Even with xdg-mime naming the entry, a missing executable makes the check fail.
  fs::remove(places_.installFolder / "quelda");
  EXPECT_FALSE(Installed());
}

}  // namespace
}  // namespace quelda
