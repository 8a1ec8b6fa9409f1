#include <gtest/gtest.h>

#include "install/desktop_entries.h"
#include "install/install_places.h"
#include "install/mime_apps_list.h"
#include "install/program_registration.h"
#include "platform/registry.h"

namespace quelda {
namespace {

TEST(DesktopEntryTest, AnExecutablePathSurvivesTheEntryQuotingWhateverItHolds) {
  for (const std::string path :
       {"/home/jo/.local/share/quelda/drive_c/Program Files/Ostrevik Systems/Zindral/quelda",
        "/tmp/a \"quoted\" name/quelda", "/tmp/$HOME/`date`/quelda", "/tmp/back\\slash/quelda",
        "/tmp/100%/quelda", "/tmp/%f/quelda"}) {
    const std::string entry = CardsEntry(path, "quelda", true);
    EXPECT_EQ(ExecutableOfEntry(entry), path) << entry;
  }
}

TEST(DesktopEntryTest, TheEntriesOpenCardsAndTakeTemplatesWithTheirSwitches) {
  const std::string cards = CardsEntry("/opt/my programs/quelda", "quelda", true);
  EXPECT_NE(cards.find("Exec=\"/opt/my programs/quelda\" -open %f\n"), std::string::npos) << cards;
  EXPECT_NE(cards.find("MimeType=application/x-quelda;\n"), std::string::npos);
  EXPECT_EQ(cards.find("NoDisplay"), std::string::npos);
  EXPECT_NE(CardsEntry("/q", "quelda", false).find("NoDisplay=true\n"), std::string::npos);

  const std::string templates = TemplatesEntry("/opt/my programs/quelda", "quelda");
  EXPECT_NE(templates.find("Exec=\"/opt/my programs/quelda\" -template %f\n"), std::string::npos);
  EXPECT_NE(templates.find("MimeType=application/x-quelda-template;\n"), std::string::npos);
  EXPECT_NE(templates.find("NoDisplay=true\n"), std::string::npos);
}

TEST(DesktopEntryTest, TheExecLineIsReadOnlyFromTheEntryGroup) {
  EXPECT_EQ(ExecutableOfEntry("[Desktop Action New]\nExec=/other\n[Desktop Entry]\nExec=/usr/bin/"
                              "quelda -open %f\n"),
            "/usr/bin/quelda");
  EXPECT_EQ(ExecutableOfEntry("[Desktop Action New]\nExec=/other\n"), std::nullopt);
}

TEST(MimeAppsListTest, OurDefaultReplacesTheTypesOldOneAndLeavesTheRest) {
  const std::string before =
      "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
      "[Default Applications]\napplication/x-quelda-template=other.desktop\ntext/html=firefox."
      "desktop\n";
  const std::string after =
      WithDefaultHandler(before, "application/x-quelda-template", "quelda-template.desktop");
  EXPECT_EQ(after,
            "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
            "[Default Applications]\napplication/x-quelda-template=quelda-template.desktop\n"
            "text/html=firefox.desktop\n");
  const std::string added = WithDefaultHandler(after, "application/x-quelda", "quelda.desktop");
  EXPECT_EQ(DefaultHandler(added, "application/x-quelda"), "quelda.desktop");
  EXPECT_EQ(DefaultHandler(added, "text/html"), "firefox.desktop");
  // Our default goes into the defaults group, not into the group that came first.
  EXPECT_EQ(DefaultHandler(WithDefaultHandler("[Added Associations]\n", "a/b", "x.desktop"), "a/b"),
            "x.desktop");
}

TEST(MimeAppsListTest, RemovingOurIdsKeepsEveryOtherHandler) {
  const std::set<std::string> ours = {"quelda.desktop", "quelda-template.desktop"};
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"[Default Applications]\napplication/x-quelda=quelda.desktop\n", "[Default Applications]\n"},
      {"[Added Associations]\napplication/x-quelda=other.desktop;quelda.desktop;\n",
       "[Added Associations]\napplication/x-quelda=other.desktop;\n"},
      {"[Default Applications]\ntext/plain=quelda.desktop;gedit.desktop\n",
       "[Default Applications]\ntext/plain=gedit.desktop\n"},
      // An id that merely starts like ours is another program's.
      {"[Default Applications]\ntext/plain=quelda.desktop.old\n",
       "[Default Applications]\ntext/plain=quelda.desktop.old\n"},
      {"# comment\n[Removed Associations]\na/b=quelda-template.desktop;\n",
       "# comment\n[Removed Associations]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutEntryIds(c.before, ours), c.after) << c.before;
  EXPECT_FALSE(HasAnyKey("# comment\n[Default Applications]\n\n"));
  EXPECT_TRUE(HasAnyKey("[Default Applications]\na/b=c.desktop\n"));
}

TEST(MimeAppsListTest, TheSystemCacheNamesTheFirstListedHandler) {
  const std::string cache =
      "[MIME Cache]\napplication/x-quelda-template=quelda-template.desktop;other.desktop;\n";
  EXPECT_EQ(CachedHandler(cache, "application/x-quelda-template"), "quelda-template.desktop");
  EXPECT_EQ(CachedHandler(cache, "application/x-quelda"), std::nullopt);
}

TEST(InstallPlacesTest, TheInstallFolderIsTheSameWithOrWithoutATrailingBackslash) {
  for (const char* folder : {"c:\\Program Files", "c:\\Program Files\\", "  c:\\Program Files\\  ",
                             "c:\\Program Files "})
    EXPECT_EQ(InstallFolderPath(folder), "c:\\Program Files\\Ostrevik Systems\\Zindral") << folder;
}

TEST(InstallPlacesTest, TheProgramFilesFolderFallsBackToTheWindowsNtKey) {
  Registry registry(":memory:", Registry::Seeding::kNone);
  registry.CreateKey(Hive::kLocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion")
      .WriteString("ProgramFilesDir", "d:\\Apps");
  EXPECT_EQ(ProgramFilesFolder(registry), "d:\\Apps");
  registry.CreateKey(Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion")
      .WriteString("ProgramFilesDir", "");
  EXPECT_EQ(ProgramFilesFolder(registry), "d:\\Apps");
  registry.CreateKey(Hive::kLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion")
      .WriteString("ProgramFilesDir", "c:\\Program Files");
  EXPECT_EQ(ProgramFilesFolder(registry), "c:\\Program Files");
}

TEST(ProgramRegistrationTest, TheHistoryEntryIsNamedAfterTheServersHostAlone) {
  const struct {
    const char* address;
    const char* domain;
  } cases[] = {{"http://127.0.0.1:8617/", "127.0.0.1"},
               {"https://cards.example.org/app/?x=1", "cards.example.org"},
               {"http://user:secret@cards.example.org:80", "cards.example.org"},
               {"http://[::1]:8617/", "[::1]"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ServiceDomainOf(c.address), c.domain) << c.address;
}

}  // namespace
}  // namespace quelda
