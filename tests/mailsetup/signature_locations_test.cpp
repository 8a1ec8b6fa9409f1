/*
 * Tests how signature paths are chosen and discovered. ChooseOutlookSignatureFile picks the next
 * Card_N.html in a folder, or reuses a complete own set, and uses the second folder when the first
 * is missing. It also fills text with the chosen file's contents. DiscoverSignatureLocations reads
 * the registry and files to fill SignatureSettings with the mail program in use, the Express page
 * path and text, and the Outlook page path. The Express path is built from the expanded store
 * folder unless the program's own entry points at a page with content.
 */
#include "mailsetup/signature_locations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail_fixture.h"
#include "mailsetup/environment_expansion.h"

namespace quelda {
namespace {

constexpr const char* kFolder = "c:\\Sig";

// The files are written into kFolder before the choice, and chosen is the expected full path.
struct ChoiceCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name in the folder, text
  const char* chosen;
};

class OutlookFileChoice : public MailFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(OutlookFileChoice, PicksNextNumberOrOwnSet) {
  for (const auto& [name, text] : GetParam().files)
    WriteFile(std::string(kFolder) + "\\" + name, text);
  // text starts as stale, so it must end up equal to the chosen file's contents, or stay stale
  // when that file does not exist.
  std::string text = "stale";
  const std::string chosen = ChooseOutlookSignatureFile(kFolder, "c:\\Windows\\", text);
  EXPECT_EQ(chosen, GetParam().chosen);
  const std::optional<std::string> on_disk = ReadProgramFile(chosen);
  EXPECT_EQ(text, on_disk.value_or("stale"));
}

// A marker whose number has blanks around it still counts as the program's own.
const std::pair<std::string, std::string> kOwnMarker{"Card_2.tirm", "SoftwareID= 2384597 \r\n"};

// Only Card_N.html names count, and the next number is one past the largest. An own set is reused
// only with its .txt beside the .html and a marker. A marker with another number does not make a
// set the program's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlookFileChoice,
    ::testing::Values(
        ChoiceCase{"MissingFolder", {}, "c:\\Windows\\Card_1.html"},
        ChoiceCase{"EmptyFolder", {{"other.html", ""}}, "c:\\Sig\\Card_1.html"},
        ChoiceCase{"NextNumber",
                   {{"Card_1.html", ""}, {"Card_3.html", ""}, {"Card_x.html", ""}},
                   "c:\\Sig\\Card_4.html"},
        ChoiceCase{"OwnSetReused",
                   {{"Card_2.html", "ours"}, {"Card_2.txt", ""}, kOwnMarker, {"Card_5.html", ""}},
                   "c:\\Sig\\Card_2.html"},
        ChoiceCase{"OwnSetWithoutText",
                   {{"Card_2.html", "ours"}, kOwnMarker, {"Card_5.html", ""}},
                   "c:\\Sig\\Card_6.html"},
        ChoiceCase{"ForeignMarker",
                   {{"Card_2.html", ""}, {"Card_2.txt", ""}, {"Card_2.tirm", "SoftwareID=1\r\n"}},
                   "c:\\Sig\\Card_3.html"},
        // A huge number must neither overflow nor make the reuse search count up to it.
        ChoiceCase{"HugeNumber",
                   {{"Card_99999999999.html", ""}, {"Card_-3.html", ""}},
                   "c:\\Sig\\Card_100000000000.html"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class SignatureDiscovery : public MailFixture {
 protected:
  // Names {ID} as the default identity and sets the Store Root of its 5.0 key.
  void SetExpressStore(const std::string& store) {
    Key("Identities").WriteString("Default User ID", "{ID}");
    Key("Identities\\{ID}\\Software\\Microsoft\\Outlook Express\\5.0")
        .WriteString("Store Root", store);
  }
  SignatureSettings Discover() {
    SignatureSettings settings;
    DiscoverSignatureLocations(registry_, settings);
    return settings;
  }
  // Expected paths start at the account's profile folder under c:\Users.
  const std::string profile_ = "c:\\Users\\" + AccountUserName();
};

TEST_F(SignatureDiscovery, NothingInstalled) {
  const SignatureSettings settings = Discover();
  EXPECT_EQ(settings.Program, MailProgram::kNone);
  // With no store root, the Express path is only the file name after a backslash.
  EXPECT_EQ(settings.ExpressSignaturePath, "\\template.html");
  // The signatures folder does not exist yet: the page goes beside the system root.
  EXPECT_EQ(settings.OutlookSignaturePath, "c:\\Windows\\Card_1.html");
  EXPECT_EQ(settings.OutlookSignatureText, "");
}

TEST_F(SignatureDiscovery, StoreFolderExpanded) {
  // %USERPROFILE% expands to the profile folder, blanks around the store are trimmed, a trailing
  // backslash is not doubled, and an undefined variable expands to nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%USERPROFILE%\\Mail", profile_ + "\\Mail\\template.html"},
      {"  c:\\Store\\ ", "c:\\Store\\template.html"},
      {"%QUELDA_UNDEFINED_VARIABLE%c:\\Mail", "c:\\Mail\\template.html"}};
  for (const auto& [store, path] : cases) {
    SetExpressStore(store);
    EXPECT_EQ(Discover().ExpressSignaturePath, path) << store;
  }
}

TEST_F(SignatureDiscovery, OwnExpressSignatureAndOutlookFolder) {
  // UseOutlook 1 makes the program kOutlook.
  Key("Software\\Microsoft\\Wab\\Wab4").WriteInteger("UseOutlook", 1);
  SetExpressStore("c:\\Store");
  RegistryKey own =
      Key("Identities\\{ID}\\Software\\Microsoft\\Outlook Express\\5.0\\signatures\\00000001");
  own.WriteInteger("SoftwareID", 2384597);
  own.WriteString("file", "c:\\Elsewhere\\mine.html");
  // Sigs is read from Office 10.0's General key and placed under the profile's Application
  // Data\Microsoft folder.
  Key("Software\\Microsoft\\Office\\10.0\\Common\\General").WriteString("Signatures", "Sigs");
  const std::string outlook_folder = profile_ + "\\Application Data\\Microsoft\\Sigs";
  // Card_1.html exists, so the Outlook page is Card_2.html.
  WriteFile(outlook_folder + "\\Card_1.html", "x");

  SignatureSettings settings = Discover();
  EXPECT_EQ(settings.Program, MailProgram::kOutlook);
  // The own entry's file is missing: the store folder stays.
  EXPECT_EQ(settings.ExpressSignaturePath, "c:\\Store\\template.html");
  EXPECT_EQ(settings.OutlookSignaturePath, outlook_folder + "\\Card_2.html");

  WriteFile("c:\\Elsewhere\\mine.html", "  \r\n");  // blank: read, but the path is not taken
  settings = Discover();
  EXPECT_EQ(settings.ExpressSignatureText, "  \r\n");
  EXPECT_EQ(settings.ExpressSignaturePath, "c:\\Store\\template.html");

  // Once the own entry's file has content, it becomes the Express path and its text is read.
  WriteFile("c:\\Elsewhere\\mine.html", "<HTML>mine</HTML>");
  settings = Discover();
  EXPECT_EQ(settings.ExpressSignatureText, "<HTML>mine</HTML>");
  EXPECT_EQ(settings.ExpressSignaturePath, "c:\\Elsewhere\\mine.html");
}

}  // namespace
}  // namespace quelda
