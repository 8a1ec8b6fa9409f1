/*
 * Tests how program-style paths map onto host folders and how those folders follow the
 * environment. HostPath is checked against a fixed KnownFolders table. Paths on other drives or
 * network shares must land outside drive_c and be impossible to create. The EnvironmentFolders
 * fixture pins the variables that decide the folder lookups. Tests then layer their own ScopedEnv
 * values on top, covering the QUELDA_ROOT sandbox, the XDG variables and user-dirs.dirs.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "temp_folder.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// The aggregate fills drive_c, documents, pictures and desktop in that order, as the Docs, Pics
// and Desk expectations below show.
const KnownFolders kFolders = {"/data/drive_c", "/home/u/Docs", "/home/u/Pics", "/home/u/Desk"};

// The field order matters because the loop unpacks each case with a structured binding as program
// path, then expected host path.
struct PathCase {
  const char* program_path;
  const char* host_path;
};

// Aliases match only whole path components. For example, "\My Documents Old" stays under drive_c,
// and "\My Pictures" maps to pictures only when it sits under My Documents.
TEST(HostPath, MapsProgramPathsOntoHostFolders) {
  const PathCase cases[] = {
      // The C root, by drive letter in either case or by a leading "\".
      {"c:\\Program Files\\Zindral\\", "/data/drive_c/Program Files/Zindral/"},
      {"C:\\Windows\\RSRCMTR.EXE", "/data/drive_c/Windows/RSRCMTR.EXE"},
      {"\\Program Files\\Zindral\\QUELDA.exe", "/data/drive_c/Program Files/Zindral/QUELDA.exe"},
      {"c:", "/data/drive_c"},
      {"c:\\", "/data/drive_c/"},
      {"c:card.ac", "/data/drive_c/card.ac"},
      {"\\", "/data/drive_c/"},
      // The person's own folders, in any case, with and without a trailing "\".
      {"c:\\My Documents\\x.ac", "/home/u/Docs/x.ac"},
      {"\\My Documents\\", "/home/u/Docs/"},
      {"\\My Documents", "/home/u/Docs"},
      {"C:\\MY DOCUMENTS\\sub\\x.ac", "/home/u/Docs/sub/x.ac"},
      {"\\My Documents\\My Pictures\\", "/home/u/Pics/"},
      {"c:\\my documents\\my pictures\\a.jpg", "/home/u/Pics/a.jpg"},
      {"\\Desktop\\Zindral.lnk", "/home/u/Desk/Zindral.lnk"},
      {"c:\\DESKTOP", "/home/u/Desk"},
      // Names that only start like an alias are ordinary folders of the C root.
      {"\\My Documents Old\\x.ac", "/data/drive_c/My Documents Old/x.ac"},
      {"\\Windows\\Desktop\\x", "/data/drive_c/Windows/Desktop/x"},
      {"\\My Pictures\\a.jpg", "/data/drive_c/My Pictures/a.jpg"},
      // Host paths keep their place; a "\" the program appended is still a separator.
      {"/home/u/card.ac", "/home/u/card.ac"},
      {"/home/u/Cards\\card.ac", "/home/u/Cards/card.ac"},
      // Relative paths stay relative.
      {"cards\\x.ac", "cards/x.ac"},
      {"", ""},
  };
  for (const auto& [program_path, host_path] : cases) {
    // Every case runs in one loop, so the trace names the program path of a failing case.
    SCOPED_TRACE(program_path);
    // The expected value is compared as a string. So "c:card.ac" must yield
    // "/data/drive_c/card.ac", with "/" separators and nothing resolved against a current folder.
    EXPECT_EQ(HostPath(program_path, kFolders).string(), host_path);
  }
}

// Other drives and network shares must lead nowhere, so that writes fail even for root.
TEST(HostPath, OtherDrivesCannotBeWritten) {
  // The cases cover lower- and upper-case drive letters, a drive-relative path and a UNC share.
  for (const char* program_path : {"d:\\x.ac", "Z:\\dir\\x.ac", "a:x.ac", "\\\\server\\share\\x"}) {
    SCOPED_TRACE(program_path);
    const fs::path host = HostPath(program_path, kFolders);
    // rfind with position 0 is a starts-with test, so the mapped path must not begin with the
    // drive_c folder.
    EXPECT_NE(host.string().rfind(kFolders.drive_c.string(), 0), 0u);
    std::error_code error;
    // Creating the parent has to report an error, the stream must fail to open, and no file may
    // appear afterwards.
    fs::create_directories(host.parent_path(), error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(std::ofstream(host).is_open());
    EXPECT_FALSE(fs::exists(host));
  }
}

// Members are constructed before each test body runs, so ScopedEnv objects declared inside a test
// take effect over these.
class EnvironmentFolders : public ::testing::Test {
 protected:
  TempFolder temp_;
  ScopedEnv root_{"QUELDA_ROOT", nullptr};
  ScopedEnv home_{"HOME", nullptr};
  ScopedEnv config_{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv data_{"XDG_DATA_HOME", nullptr};
};

TEST_F(EnvironmentFolders, QueldaRootHoldsEverything) {
  const fs::path root = temp_.Path();
  // QUELDA_ROOT wins over the HOME and XDG_CONFIG_HOME values set just after it.
  ScopedEnv sandbox("QUELDA_ROOT", root.c_str());
  ScopedEnv home("HOME", "/home/elsewhere");
  ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");

  EXPECT_EQ(ConfigFolder(), root / "config" / "quelda");
  EXPECT_EQ(DataFolder(), root / "data" / "quelda");
  EXPECT_EQ(DriveCRoot(), root / "data" / "quelda" / "drive_c");
  const KnownFolders folders = KnownFolders::FromEnvironment();
  EXPECT_EQ(folders.drive_c, DriveCRoot());
  EXPECT_EQ(folders.documents, root / "home" / "Documents");
  EXPECT_EQ(folders.pictures, root / "home" / "Pictures");
  EXPECT_EQ(folders.desktop, root / "home" / "Desktop");
  // Without a folders argument, HostPath resolves against the environment, here the sandbox.
  EXPECT_EQ(HostPath("\\My Documents\\x.ac"), root / "home" / "Documents" / "x.ac");
  EXPECT_EQ(HostPath("c:\\Windows"), DriveCRoot() / "Windows");
  // The desktop's own folders move into the sandbox too, so an install there stays there.
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
  // XDG_RUNTIME_DIR is set, yet the runtime folder still lies inside the sandbox.
  EXPECT_EQ(XdgDataHome(), root / "data");
  EXPECT_EQ(XdgConfigHome(), root / "config");
  EXPECT_EQ(RuntimeFolder(), root / "run");
}

TEST_F(EnvironmentFolders, DesktopFoldersFollowTheXdgVariables) {
  ScopedEnv home("HOME", "/home/jo");
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv dirs("XDG_DATA_DIRS", nullptr);
  EXPECT_EQ(XdgDataHome(), fs::path("/home/jo/.local/share"));
  EXPECT_EQ(XdgConfigHome(), fs::path("/home/jo/.config"));
  // With XDG_RUNTIME_DIR unset, the runtime folder is an empty path rather than a guess.
  EXPECT_EQ(RuntimeFolder(), fs::path());
  EXPECT_EQ(XdgDataDirs(), (std::vector<fs::path>{"/usr/local/share", "/usr/share"}));

  ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
  ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
  ScopedEnv runtime_set("XDG_RUNTIME_DIR", "/run/user/1000");
  ScopedEnv dirs_set("XDG_DATA_DIRS", "/opt/share::relative:/usr/share");
  EXPECT_EQ(XdgDataHome(), fs::path("/xdg/data"));
  EXPECT_EQ(XdgConfigHome(), fs::path("/xdg/config"));
  EXPECT_EQ(RuntimeFolder(), fs::path("/run/user/1000"));
  // The empty entry and the relative entry in XDG_DATA_DIRS are dropped, and the order of the rest
  // is kept.
  EXPECT_EQ(XdgDataDirs(), (std::vector<fs::path>{"/opt/share", "/usr/share"}));
}

TEST_F(EnvironmentFolders, XdgFoldersAndUserDirs) {
  const fs::path home = temp_.Path() / "home";
  const fs::path config = temp_.Path() / "config";
  fs::create_directories(config);
  // $HOME in the file is read against the HOME set below, while the absolute desktop path is taken
  // as written.
  std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                           << "XDG_DESKTOP_DIR=\"/srv/desk\"\n"
                                           << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  ScopedEnv home_env("HOME", home.c_str());
  ScopedEnv config_env("XDG_CONFIG_HOME", config.c_str());
  // A relative XDG_DATA_HOME is ignored, so DataFolder falls back to HOME/.local/share.
  ScopedEnv data_env("XDG_DATA_HOME", "relative/is/ignored");

  EXPECT_EQ(ConfigFolder(), config / "quelda");
  EXPECT_EQ(DataFolder(), home / ".local" / "share" / "quelda");
  const KnownFolders folders = KnownFolders::FromEnvironment();
  EXPECT_EQ(folders.documents, home / "Dokumente");
  EXPECT_EQ(folders.desktop, fs::path("/srv/desk"));
  EXPECT_EQ(folders.pictures, home / "Pictures");  // not in the file
}

}  // namespace
}  // namespace quelda
