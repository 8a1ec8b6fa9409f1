/*
 * Makes Outlook use a written signature page. SetUpOutlook first writes the signature files. Only
 * if they were all written and an Office version exists does WriteSettings store the signature
 * name and the editor options under that version's keys. WriteProfileSignatures writes the same
 * name value under each of the four names in kMailProfiles, once under the default user's profiles
 * in the users hive and once under the current user.
 */
#include "mailsetup/outlook_setup.h"

#include <array>

#include "mailsetup/office_lookups.h"
#include "mailsetup/program_files.h"
#include "platform/registry.h"

namespace quelda {

namespace {

constexpr std::int32_t kHtmlEditor = 0x20000;

// Each of these profile names gets the value through CreateKey, not only profiles that were
// already opened.
constexpr std::array<std::string_view, 4> kMailProfiles = {"Outlook", "MS Exchange Settings",
                                                           "Microsoft Exchange Settings",
                                                           "Microsoft Outlook Internet Settings"};

// `profiles` must end in a backslash, since the profile name is appended to it directly.
void WriteProfileSignatures(Registry& registry, Hive hive, std::string_view profiles,
                            const std::string& name) {
  for (std::string_view profile : kMailProfiles)
    registry
        .CreateKey(hive, std::string(profiles) + std::string(profile) +
                             "\\0a0d020000000000c000000000000046")
        .WriteString("001e0361", name);
}

void WriteSettings(Registry& registry, const std::string& version, const std::string& name,
                   bool add_to_replies) {
  const std::string office = "\\Software\\microsoft\\office\\" + version;
  WriteProfileSignatures(registry, Hive::kUsers,
                         "\\.DEFAULT\\Software\\Microsoft\\Windows Messaging Subsystem\\Profiles\\",
                         name);
  RegistryKey mail = registry.CreateKey(Hive::kCurrentUser, office + "\\Outlook\\Options\\Mail");
  mail.WriteInteger("Send Pictures With Document", 0);
  mail.WriteInteger("EditorPreference", kHtmlEditor);
  RegistryKey preferences =
      registry.CreateKey(Hive::kCurrentUser, office + "\\Outlook\\Preferences");
  preferences.WriteInteger("AddSigToReplyNote", add_to_replies ? 1 : 0);
  preferences.WriteInteger("EditorPreference", kHtmlEditor);
  registry.CreateKey(Hive::kCurrentUser, office + "\\Outlook\\Options\\General")
      .WriteString("PONT_STRING", "7,");
  RegistryKey signatures = registry.CreateKey(
      Hive::kCurrentUser, "\\Software\\Microsoft\\Office\\" + version + "\\Common\\MailSettings");
  signatures.WriteString("NewSignature", name);
  // Without replies the ReplySignature value is deleted, so a name left by an earlier set-up does
  // not stay in effect.
  if (add_to_replies)
    signatures.WriteString("ReplySignature", name);
  else
    signatures.DeleteValue("ReplySignature");
  WriteProfileSignatures(
      registry, Hive::kCurrentUser,
      "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\",
      name);
}

}  // namespace

// Example: "c:\Sigs\Card_3.html" gives the file "Card_3.html" and the name "Card_3"; with no dot,
// rfind gives npos and substr keeps the whole file name.
std::string OutlookSignatureName(std::string_view page_path) {
  const std::string_view file = FileNameOf(page_path);
  return std::string(file.substr(0, file.rfind('.')));
}

SetupResult SetUpOutlook(Registry& registry, SignatureSettings& settings, std::string_view page,
                         bool add_to_replies, const SignatureSaveQuestion& ask) {
  // Looked up before the files are written, but used only once they have all been written.
  const OfficeFolders office = FindOfficeFolders(registry);
  const SignatureFilesResult files = WriteOutlookSignatureFiles(settings, page, ask);
  // The checks run in this order: an unwritten page reports the last path tried, then a companion
  // failure reports its message, and only then does a missing Office version give kManualOnly,
  // with the files on disk but no registry change.
  if (!files.pageWritten) return {SetupOutcome::kPageNotWritten, settings.OutlookSignaturePath};
  if (!files.error.empty()) return {SetupOutcome::kError, files.error};
  if (office.version.empty()) return {SetupOutcome::kManualOnly, {}};
  WriteSettings(registry, office.version, OutlookSignatureName(settings.OutlookSignaturePath),
                add_to_replies);
  // A default SetupResult is kDone with an empty message.
  return {};
}

}  // namespace quelda
