/*
 * Runs the three Windows mail set-ups against the sandbox registry and C tree, each given the page
 * text PAGE. SetUpOutlookExpress writes the page to ExpressSignaturePath, then adds or reuses a
 * numbered entry under the default identity's signatures key and makes it the default.
 * SetUpOutlook writes the page, then settings under the newest Office version and profile keys in
 * two hives. SetUpEarthLink stores the page as a Sig value under dialer profiles and identities. A
 * bad entry, a page that cannot be written or a missing installation leaves the registry untouched
 * and gives kError, kPageNotWritten or kManualOnly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail_fixture.h"
#include "mailsetup/earthlink_setup.h"
#include "mailsetup/express_setup.h"
#include "mailsetup/outlook_setup.h"

namespace quelda {
namespace {

using Names = std::vector<std::string>;

// The default identity's version key. SetUp creates it and names {ID} as the default user.
const std::string kExpress = "Identities\\{ID}\\Software\\Microsoft\\Outlook Express\\5.0";
const std::string kSignatures = kExpress + "\\signatures";

class ExpressSetup : public MailFixture {
 protected:
  void SetUp() override {
    Key("Identities").WriteString("Default User ID", "{ID}");
    Key(kExpress);
    // The page goes to this file, and the program's own entry points its file value here.
    settings_.ExpressSignaturePath = "c:\\Store\\template.html";
  }
  // A user entry with the same four values set-up writes for its own entry, but with no
  // SoftwareID.
  void UserSignature(const std::string& number, const std::string& name) {
    RegistryKey key = Key(kSignatures + "\\" + number);
    key.WriteString("file", "c:\\" + name + ".html");
    key.WriteString("name", name);
    key.WriteString("text", "");
    key.WriteInteger("type", 2);
  }
  SetupResult Run(bool replies = true) {
    // replies shows in Signature Flags: 1 when false, 3 when true.
    return SetUpOutlookExpress(registry_, settings_, "PAGE", replies);
  }
  std::string Entry(const std::string& number, const std::string& value) {
    return ReadString(kSignatures + "\\" + number, value);
  }
  SignatureSettings settings_;
};

TEST_F(ExpressSetup, NoSignaturesYet) {
  ASSERT_TRUE(Run(false));
  // The page is written with CRLF appended.
  EXPECT_EQ(FileText("c:\\Store\\template.html"), "PAGE\r\n");
  EXPECT_EQ(ReadInteger(kExpress, "Signature Flags"), 1);
  EXPECT_EQ(ReadInteger(kExpress + "\\Mail", "Message Send HTML"), 1);
  EXPECT_EQ(ReadInteger(kExpress + "\\Mail", "Send Pictures With Document"), 0);
  // With no entries, the own entry takes 00000000 and becomes the default.
  EXPECT_EQ(ReadString(kSignatures, "Default Signature"), "00000000");
  EXPECT_EQ(Entry("00000000", "name"), "Card #1");
  EXPECT_EQ(Entry("00000000", "file"), "c:\\Store\\template.html");
  EXPECT_EQ(Entry("00000000", "text"), "");
  EXPECT_EQ(ReadInteger(kSignatures + "\\00000000", "type"), 2);
  EXPECT_EQ(ReadInteger(kSignatures + "\\00000000", "SoftwareID"), 2384597);
}

TEST_F(ExpressSetup, UserDefaultMovesToTheNextNumber) {
  // The person's default sits at 00000000, where set-up wants its own entry. 00000002 is free
  // while 00000003 exists.
  UserSignature("00000000", "Mine");
  UserSignature("00000001", "Card #2");
  Key(kSignatures + "\\00000003").WriteString("name", "Card #x");
  Key(kSignatures).WriteString("Default Signature", "00000000");
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadInteger(kExpress, "Signature Flags"), 3);
  // The user's entry is copied to 00000004, one past the highest number, not into the free
  // 00000002.
  EXPECT_EQ(Entry("00000004", "name"), "Mine");
  EXPECT_EQ(Entry("00000004", "file"), "c:\\Mine.html");
  EXPECT_EQ(ReadInteger(kSignatures + "\\00000004", "type"), 2);
  // The default stays 00000000, which now holds the own entry.
  EXPECT_EQ(ReadString(kSignatures, "Default Signature"), "00000000");
  // Card #2 is taken and Card #x has no number, so the own entry is expected to be named Card #3.
  EXPECT_EQ(Entry("00000000", "name"), "Card #3");
  EXPECT_EQ(Entry("00000000", "file"), "c:\\Store\\template.html");
}

TEST_F(ExpressSetup, SecondRunFindsItsOwnEntry) {
  UserSignature("00000000", "Mine");
  Key(kSignatures).WriteString("Default Signature", "00000000");
  ASSERT_TRUE(Run());
  Key(kSignatures).WriteString("Default Signature", "00000001");  // the person chose another
  // Renaming the own entry checks that a second run keeps the name and updates only the file.
  Key(kSignatures + "\\00000000").WriteString("name", "Renamed");
  settings_.ExpressSignaturePath = "c:\\Other\\template.html";
  ASSERT_TRUE(Run());
  // No entry was added: the own entry stays at 00000000, and the copy of the user's entry made by
  // the first run is at 00000001.
  EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, kSignatures).SubkeyNames(),
            (Names{"00000000", "00000001"}));
  // The default is taken back to the own entry even though it was changed.
  EXPECT_EQ(ReadString(kSignatures, "Default Signature"), "00000000");
  EXPECT_EQ(Entry("00000000", "name"), "Renamed");
  EXPECT_EQ(Entry("00000000", "file"), "c:\\Other\\template.html");
}

TEST_F(ExpressSetup, BadEntriesStopBeforeAnyWrite) {
  // Each case leaves the signatures in a state set-up must refuse: a default entry without a type,
  // or a SoftwareID stored as text.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"DefaultWithoutType",
       [&] {
         Key(kSignatures + "\\00000000").WriteString("name", "Mine");
         Key(kSignatures).WriteString("Default Signature", "00000000");
       }},
      {"TextSoftwareID",
       [&] { Key(kSignatures + "\\00000005").WriteString("SoftwareID", "2384597"); }}};
  for (const auto& [name, prepare] : cases) {
    // Each case starts with no signatures key, so one case cannot affect the next.
    registry_.DeleteKey(Hive::kCurrentUser, kSignatures);
    prepare();
    const SetupResult result = Run();
    EXPECT_EQ(result.outcome, SetupOutcome::kError) << name;
    EXPECT_FALSE(result.message.empty()) << name;
    // Neither the page file nor the Mail key exists afterwards, which shows the check ran before
    // any write.
    EXPECT_EQ(FileText("c:\\Store\\template.html"), "<missing>") << name;
    EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, kExpress + "\\Mail")) << name;
  }
}

TEST_F(ExpressSetup, WithoutIdentityOnlyTheFileIsWritten) {
  registry_.DeleteKey(Hive::kCurrentUser, "Identities");
  // With no identity only the page is written, and the Identities key is not created again.
  EXPECT_EQ(Run().outcome, SetupOutcome::kManualOnly);
  EXPECT_EQ(FileText("c:\\Store\\template.html"), "PAGE\r\n");
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "Identities"));
}

class OutlookSetup : public MailFixture {
 protected:
  SetupResult Run(bool replies) {
    // The callback returns nullopt, so any request for another place to write the page is
    // declined.
    return SetUpOutlook(registry_, settings_, "PAGE", replies, [] { return std::nullopt; });
  }
  SignatureSettings settings_;
};

TEST_F(OutlookSetup, WritesOfficeAndProfileSettings) {
  // 9.0 and 10.0 exist, so settings go under 10.0. An old ReplySignature is there to be cleared.
  Key("Software\\Microsoft\\Office\\9.0");
  Key("Software\\Microsoft\\Office\\10.0\\Common\\MailSettings")
      .WriteString("ReplySignature", "Old");
  settings_.OutlookSignaturePath = "c:\\Sig\\Card_2.html";
  ASSERT_TRUE(Run(false));
  const std::string office = "Software\\Microsoft\\Office\\10.0";
  EXPECT_EQ(ReadInteger(office + "\\Outlook\\Options\\Mail", "Send Pictures With Document"), 0);
  EXPECT_EQ(ReadInteger(office + "\\Outlook\\Options\\Mail", "EditorPreference"), 131072);
  EXPECT_EQ(ReadInteger(office + "\\Outlook\\Preferences", "AddSigToReplyNote"), 0);
  EXPECT_EQ(ReadInteger(office + "\\Outlook\\Preferences", "EditorPreference"), 131072);
  EXPECT_EQ(ReadString(office + "\\Outlook\\Options\\General", "PONT_STRING"), "7,");
  // The signature's name is the page's file name without folder or extension.
  EXPECT_EQ(ReadString(office + "\\Common\\MailSettings", "NewSignature"), "Card_2");
  // With replies off, the old ReplySignature is removed, not left behind.
  EXPECT_EQ(ReadString(office + "\\Common\\MailSettings", "ReplySignature"), "<missing>");
  // The same value is written under four profile names, under both the users hive's .DEFAULT and
  // the current user's Windows NT path.
  for (const char* profile : {"Outlook", "MS Exchange Settings", "Microsoft Exchange Settings",
                              "Microsoft Outlook Internet Settings"}) {
    const std::string tail = std::string("Windows Messaging Subsystem\\Profiles\\") + profile +
                             "\\0a0d020000000000c000000000000046";
    EXPECT_EQ(ReadString(".DEFAULT\\Software\\Microsoft\\" + tail, "001e0361", Hive::kUsers),
              "Card_2");
    EXPECT_EQ(ReadString("Software\\Microsoft\\Windows NT\\CurrentVersion\\" + tail, "001e0361"),
              "Card_2");
  }
  // A second run with replies on sets AddSigToReplyNote and ReplySignature.
  ASSERT_TRUE(Run(true));
  EXPECT_EQ(ReadInteger(office + "\\Outlook\\Preferences", "AddSigToReplyNote"), 1);
  EXPECT_EQ(ReadString(office + "\\Common\\MailSettings", "ReplySignature"), "Card_2");
}

TEST_F(OutlookSetup, FailuresLeaveTheRegistryAlone) {
  Key("Software\\Microsoft\\Office\\10.0");
  WriteFile("c:\\Sig\\Card_1.html", "locked");
  // A read-only page gives kPageNotWritten with the path as the message, and nothing under
  // 10.0\Outlook is written.
  chmod(ProgramHostPath("c:\\Sig\\Card_1.html").c_str(), 0444);
  settings_.OutlookSignaturePath = "c:\\Sig\\Card_1.html";
  const SetupResult locked = Run(true);
  EXPECT_EQ(locked.outcome, SetupOutcome::kPageNotWritten);
  EXPECT_EQ(locked.message, "c:\\Sig\\Card_1.html");
  EXPECT_FALSE(
      registry_.KeyExists(Hive::kCurrentUser, "Software\\Microsoft\\Office\\10.0\\Outlook"));

  // With no Office key at all, the page is still written but the result is kManualOnly, and no
  // .DEFAULT profile keys are created.
  registry_.DeleteKey(Hive::kCurrentUser, "Software\\Microsoft\\Office");
  settings_.OutlookSignaturePath = "c:\\Sig\\Card_2.html";
  EXPECT_EQ(Run(true).outcome, SetupOutcome::kManualOnly);
  EXPECT_EQ(FileText("c:\\Sig\\Card_2.html"), "PAGE\r\n");
  EXPECT_FALSE(registry_.KeyExists(Hive::kUsers, ".DEFAULT\\Software"));
}

const std::string kEarthLink = "Software\\EarthLink\\5.0";

class EarthLinkSetup : public MailFixture {
 protected:
  void SetUp() override {
    // Two dialer profiles, with A the default, and two identities. The tests check which of them
    // get a Sig value.
    Key(kEarthLink + "\\Dialer\\Profiles").WriteString("Default", "A");
    Key(kEarthLink + "\\Dialer\\Profiles\\A");
    Key(kEarthLink + "\\Dialer\\Profiles\\B");
    Key(kEarthLink + "\\Identities\\Home");
    Key(kEarthLink + "\\Identities\\Work");
  }
  std::string Sig(const std::string& key) {
    return ReadString(kEarthLink + "\\" + key + "\\Mail", "Sig");
  }
};

TEST_F(EarthLinkSetup, AllProfilesAndIdentities) {
  // With the third argument false, Include Signature On Reply is 0. An identity name of only
  // blanks puts the page under every profile and identity.
  ASSERT_TRUE(SetUpEarthLink(registry_, "PAGE", false, "  "));
  for (const char* key :
       {"Dialer\\Profiles\\A", "Dialer\\Profiles\\B", "Identities\\Home", "Identities\\Work"}) {
    const std::string mail = kEarthLink + "\\" + key + "\\Mail";
    EXPECT_EQ(Sig(key), "PAGE") << key;
    EXPECT_EQ(ReadInteger(mail, "WriteMessageFormat"), 0) << key;
    EXPECT_EQ(ReadInteger(mail, "Include Signature On Reply"), 0) << key;
    // The Mail key holds exactly these three values, in this order.
    EXPECT_EQ(registry_.OpenKey(Hive::kCurrentUser, mail).ValueNames(),
              (Names{"WriteMessageFormat", "Include Signature On Reply", "Sig"}));
  }
}

TEST_F(EarthLinkSetup, ChosenIdentityOnly) {
  // Naming Work leaves Home without a Sig, but every dialer profile still gets the page.
  ASSERT_TRUE(SetUpEarthLink(registry_, "PAGE", true, "Work"));
  EXPECT_EQ(Sig("Identities\\Work"), "PAGE");
  EXPECT_EQ(Sig("Identities\\Home"), "<missing>");
  EXPECT_EQ(Sig("Dialer\\Profiles\\B"), "PAGE");
  EXPECT_EQ(ReadInteger(kEarthLink + "\\Identities\\Work\\Mail", "Include Signature On Reply"), 1);
}

TEST_F(EarthLinkSetup, WithoutTotalAccessNothingIsWritten) {
  registry_.DeleteKey(Hive::kCurrentUser, "Software\\EarthLink");
  // No EarthLink key gives kManualOnly, and the key is not created.
  EXPECT_EQ(SetUpEarthLink(registry_, "PAGE", true, "").outcome, SetupOutcome::kManualOnly);
  EXPECT_FALSE(registry_.KeyExists(Hive::kCurrentUser, "Software\\EarthLink"));
}

}  // namespace
}  // namespace quelda
