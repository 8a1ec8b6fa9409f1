/*
 * Tests the lookups that read mail-program settings from the sandbox registry. LargestVersionName
 * picks the key name with the largest positive plain number, and the version lookups for the
 * Express identity and the Office folders give the same answers on the same key names.
 * ReadAddressBookPreference turns the stored UseOutlook value into 0, 1 or -1. The Express
 * signature search and the EarthLink identity list show how an own entry, a malformed entry and a
 * default are told apart among subkeys.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mail_fixture.h"
#include "mailsetup/earthlink_lookups.h"
#include "mailsetup/express_lookups.h"
#include "mailsetup/office_lookups.h"
#include "mailsetup/registry_numbers.h"
#include "mailsetup/signature_settings.h"

namespace quelda {
namespace {

using Names = std::vector<std::string>;

// name labels the instance, keys are subkey names in the order given, and version is the expected
// winner, or empty when no name counts.
struct VersionCase {
  const char* name;
  Names keys;
  const char* version;
};

class VersionKeys : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionKeys, LargestNumberWins) {
  EXPECT_EQ(LargestVersionName(GetParam().keys), GetParam().version);
}

// Words, zero, dotted triples, signs, trailing letters and empty names never win, and when two
// names have the same value the earlier one is kept, so "5" beats "5.0".
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionKeys,
    ::testing::Values(VersionCase{"ExpressVersions", {"4.0", "5.0"}, "5.0"},
                      VersionCase{"OnlyWords", {"abc"}, ""},
                      VersionCase{"OfficeVersions", {"10.0", "8.0", "9.0", "Common"}, "10.0"},
                      VersionCase{"FirstOfEqualWins", {"5", "5.0"}, "5"},
                      VersionCase{"ZeroDoesNotCount", {"0", "0.0"}, ""},
                      VersionCase{"NotQuiteNumbers", {"1.2.3", "-4", "2x", ""}, ""},
                      VersionCase{"None", {}, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class MailLookups : public MailFixture {};

TEST_F(MailLookups, AddressBookPreference) {
  const std::string key = "Software\\Microsoft\\Wab\\Wab4";
  // With no key at all the preference is unknown, -1.
  EXPECT_EQ(ReadAddressBookPreference(registry_), -1);
  // Only stored integers 0 and 1 pass through and other numbers give -1. A nullopt case writes
  // UseOutlook as a string instead, which also gives -1.
  const std::vector<std::pair<std::optional<std::int32_t>, int>> cases = {
      {0, 0}, {1, 1}, {2, -1}, {-1, -1}, {std::nullopt, -1}};
  for (const auto& [stored, expected] : cases) {
    if (stored)
      Key(key).WriteInteger("UseOutlook", *stored);
    else
      Key(key).WriteString("UseOutlook", "1");
    // Streams the stored number, or 999 for the string case, so a failure names its case.
    EXPECT_EQ(ReadAddressBookPreference(registry_), expected) << stored.value_or(999);
  }
}

TEST_F(MailLookups, ExpressIdentityAndOwnSignature) {
  // No Identities key yet, so there is no identity.
  EXPECT_FALSE(FindExpressIdentity(registry_).Found());

  Key("Identities").WriteString("Default User ID", "{ID-1}");
  const std::string express = "Identities\\{ID-1}\\Software\\Microsoft\\Outlook Express\\";
  // Both version keys exist, and the identity's version is the larger, 5.0.
  Key(express + "4.0");
  Key(express + "5.0");
  const ExpressIdentity identity = FindExpressIdentity(registry_);
  EXPECT_EQ(identity.identity, "{ID-1}");
  EXPECT_EQ(identity.version, "5.0");

  const std::string signatures = express + "5.0\\signatures\\";
  // One entry has no SoftwareID and one has another number, so neither is the program's own. Of
  // the two entries with kProductId, the one returned is 00000002, which also has a file.
  Key(signatures + "00000000").WriteString("file", "c:\\user.html");
  Key(signatures + "00000001").WriteInteger("SoftwareID", 12);
  Key(signatures + "00000002").WriteInteger("SoftwareID", kProductId);
  Key(signatures + "00000002").WriteString("file", "c:\\ours.html");
  Key(signatures + "00000003").WriteInteger("SoftwareID", kProductId);
  OwnExpressSignature own = FindOwnExpressSignature(registry_, identity);
  EXPECT_EQ(own.key, "00000002");
  EXPECT_EQ(own.file, "c:\\ours.html");
  EXPECT_FALSE(own.malformed);

  // A marker that is not a number makes the entries untrustworthy; it is reported, not guessed.
  Key(signatures + "00000001").WriteString("SoftwareID", "2384597");
  own = FindOwnExpressSignature(registry_, identity);
  // A malformed result carries no key.
  EXPECT_TRUE(own.malformed);
  EXPECT_TRUE(own.key.empty());
}

TEST_F(MailLookups, OfficeFolderNames) {
  // Without any Office version the folder names fall back to their defaults.
  OfficeFolders folders = FindOfficeFolders(registry_);
  EXPECT_EQ(folders.version, "");
  EXPECT_EQ(folders.applicationData, "Application Data");
  EXPECT_EQ(folders.signatures, "Signatures");

  // Common is not a number, so 10.0 is the version whose Common\General key is read.
  for (const char* version : {"8.0", "9.0", "10.0", "Common"})
    Key(std::string("Software\\Microsoft\\Office\\") + version);
  RegistryKey general = Key("Software\\Microsoft\\Office\\10.0\\Common\\General");
  // A value of only blanks is ignored and the default kept, but a value with text keeps its
  // leading blank as stored.
  general.WriteString("ApplicationData", "   ");
  general.WriteString("Signatures", " Signaturen");
  folders = FindOfficeFolders(registry_);
  EXPECT_EQ(folders.version, "10.0");
  EXPECT_EQ(folders.applicationData, "Application Data");
  EXPECT_EQ(folders.signatures, " Signaturen");
}

// defaultValue is the stored Default identity, or nullopt for none. index is the expected position
// of that identity in the name list.
struct IdentityCase {
  const char* name;
  std::optional<std::string> defaultValue;
  std::size_t index;
};

class EarthLinkIdentityList : public MailFixture,
                              public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(EarthLinkIdentityList, FindsTheDefault) {
  // abc is not a version, so 5.0 is found.
  Key("Software\\EarthLink\\abc");
  Key("Software\\EarthLink\\5.0\\Identities\\Home");
  Key("Software\\EarthLink\\5.0\\Identities\\Work");
  if (GetParam().defaultValue)
    Key("Software\\EarthLink\\5.0\\Identities").WriteString("Default", *GetParam().defaultValue);
  const std::string version = FindEarthLinkVersion(registry_);
  ASSERT_EQ(version, "5.0");
  const EarthLinkIdentities identities = ListEarthLinkIdentities(registry_, version);
  EXPECT_EQ(identities.names, (Names{"Home", "Work"}));
  EXPECT_EQ(identities.defaultIndex, GetParam().index);
}

// Default is matched after trimming blanks and without regard to case, so " work " gives index 1.
// An unknown or missing default gives index 0.
INSTANTIATE_TEST_SUITE_P(Cases, EarthLinkIdentityList,
                         ::testing::Values(IdentityCase{"BlanksAndCase", " work ", 1},
                                           IdentityCase{"Exact", "Home", 0},
                                           IdentityCase{"Unknown", "Play", 0},
                                           IdentityCase{"Missing", std::nullopt, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With no EarthLink key the version is empty, and listing with an empty version gives no names.
TEST_F(MailLookups, NoEarthLinkGivesNothing) {
  EXPECT_EQ(FindEarthLinkVersion(registry_), "");
  EXPECT_TRUE(ListEarthLinkIdentities(registry_, "").names.empty());
}

}  // namespace
}  // namespace quelda
