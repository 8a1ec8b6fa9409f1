/*
 * Works out where the Express and Outlook signatures live and what they already say, filling
 * SignatureSettings. DiscoverSignatureLocations first sets the chosen program. Next it sets the
 * Express path from the identity's store folder, replaced by the program's own earlier signature
 * file when that file has text. Last it picks the Outlook page inside the profile's Signatures
 * folder and reads any existing page into OutlookSignatureText. The Outlook pick is the next free
 * Card_ number, unless an earlier set carries the program's marker and has its .txt.
 */
#include "mailsetup/signature_locations.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/ascii_case.h"
#include "base/trim.h"
#include "mailsetup/environment_expansion.h"
#include "mailsetup/express_lookups.h"
#include "mailsetup/office_lookups.h"
#include "mailsetup/program_files.h"
#include "mailsetup/registry_numbers.h"
#include "mailsetup/signature_files.h"
#include "platform/registry.h"

namespace quelda {

namespace {

constexpr std::string_view kCardPrefix = "Card_";
constexpr std::string_view kPageExtension = ".html";

std::string WithTrailingBackslash(std::string folder) {
  // Example: "c:\x" becomes "c:\x\", and an empty folder becomes "\".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ReadMachineString(Registry& registry, std::string_view key, std::string_view name) {
  return registry.OpenKey(Hive::kLocalMachine, key).ReadString(name).value_or(std::string());
}

// The numbers of the "Card_" n ".html" pages in the folder (its name compared without regard to
// case, as the e-mail programs list it). A folder that cannot be listed has none.
std::vector<std::int64_t> CardPageNumbers(std::string_view folder) {
  std::vector<std::int64_t> numbers;
  std::error_code error;
  // With the error_code forms, a folder that cannot be opened, or a step that fails, ends the
  // listing with the numbers gathered so far.
  for (std::filesystem::directory_iterator entry(ProgramHostPath(folder), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Names shorter than the prefix plus the extension are passed over before the substr calls can
    // go out of range.
    if (name.size() < kCardPrefix.size() + kPageExtension.size() ||
        !EqualsIgnoringAsciiCase(name.substr(0, kCardPrefix.size()), kCardPrefix) ||
        !EqualsIgnoringAsciiCase(name.substr(name.size() - kPageExtension.size()), kPageExtension))
      continue;
    const std::string_view rest = std::string_view(name).substr(kCardPrefix.size());
    // The number is the text between "Card_" and the first dot: "Card_12.html" gives 12,
    // "card_2.bak.HTML" gives 2, and "Card_x.html" gives nothing.
    if (auto number = ReadWholeNumber(rest.substr(0, rest.find('.')))) numbers.push_back(*number);
  }
  return numbers;
}

std::string CardPage(std::string_view folder, std::int64_t number, std::string_view extension) {
  return std::string(folder) + "\\" + std::string(kCardPrefix) + std::to_string(number) +
         std::string(extension);
}

// The smallest set number up to `last` whose marker is ours. Only pages that exist can be whole
// sets, so the search looks at the listed numbers and never counts through a huge range.
std::optional<std::int64_t> OwnSetNumber(std::string_view folder, std::vector<std::int64_t> numbers,
                                         std::int64_t last) {
  // `numbers` arrives by value, so this sort leaves the caller's list in its order.
  std::sort(numbers.begin(), numbers.end());
  for (std::int64_t number : numbers)
    if (number >= 1 && number <= last && HasOwnMarker(CardPage(folder, number, kPageExtension)))
      return number;
  return std::nullopt;
}

std::string ExpressSignaturePath(Registry& registry, const ExpressIdentity& identity) {
  const std::string store(Trim(ReadExpressStoreFolder(registry, identity)));
  // Without a store folder the page goes to the root of the program's own tree, never into the
  // person's documents.
  return (store.empty() ? std::string("\\") : WithTrailingBackslash(store)) + "template.html";
}

void LoadOwnExpressSignature(Registry& registry, const ExpressIdentity& identity,
                             SignatureSettings& settings) {
  settings.ExpressSignatureText.clear();
  const OwnExpressSignature own = FindOwnExpressSignature(registry, identity);
  // Nothing is loaded unless the own entry has a key and its file exists, and in that case the
  // text stays cleared.
  if (own.key.empty() || !ProgramFileExists(own.file)) return;
  settings.ExpressSignatureText = ReadProgramFile(own.file).value_or(std::string());
  // The path moves to the own file only when its text is not blank, so an empty own file keeps the
  // store-folder path.
  if (!Trim(settings.ExpressSignatureText).empty()) settings.ExpressSignaturePath = own.file;
}

std::string OutlookSignatureFolder(Registry& registry, const OfficeFolders& office) {
  std::string profile(Trim(ExpandEnvironmentVariables("%USERPROFILE%")));
  // Without USERPROFILE, the profile is built from the profiles folder and the account name.
  if (profile.empty())
    profile = WithTrailingBackslash(ProfilesFolder(registry)) + AccountUserName();
  // With the default names this is "Application Data\Microsoft\Signatures" under the profile.
  const std::string tail = office.applicationData + "\\Microsoft\\" + office.signatures;
  if (profile.empty()) return SystemRootFolder(registry) + "\\" + tail;
  return WithTrailingBackslash(profile) + tail;
}

}  // namespace

std::string SystemRootFolder(Registry& registry) {
  std::string root =
      ReadMachineString(registry, "\\Software\\Microsoft\\Windows\\CurrentVersion", "SystemRoot");
  if (root.empty())
    root = ReadMachineString(registry, "\\Software\\Microsoft\\Windows NT\\CurrentVersion",
                             "SystemRoot");
  // The Windows key is read first, then the NT key, then the fixed default.
  return root.empty() ? std::string("c:\\Windows") : root;
}

std::string ProfilesFolder(Registry& registry) {
  const RegistryKey key = registry.OpenKey(
      Hive::kLocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
  // ProfilesDirectory may hold variables, so it is expanded; when the value is missing, the fixed
  // default is used.
  if (auto folder = key.ReadString("ProfilesDirectory")) return ExpandEnvironmentVariables(*folder);
  return "c:\\Documents and settings";
}

std::string ChooseOutlookSignatureFile(std::string_view folder, std::string_view system_root,
                                       std::string& text) {
  std::string root(system_root);
  // Example: "c:\Windows\" becomes "c:\Windows", so the fallback page is "c:\Windows\Card_1.html".
  if (root.size() > 2 && root.back() == '\\') root.pop_back();
  // This fallback stays only when the Signatures folder does not exist.
  std::string chosen = root + "\\Card_1.html";
  if (ProgramFolderExists(folder)) {
    const std::vector<std::int64_t> numbers = CardPageNumbers(folder);
    // Example: pages 1, 3 and 7 give next 8, and a folder with no card pages gives 1.
    const std::int64_t next =
        (numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end())) + 1;
    chosen = CardPage(folder, next, kPageExtension);
    // With next 1 there is no numbered page to reuse. Otherwise the smallest marked number is
    // taken, and that page is reused only if its .txt companion exists; if not, the new number
    // stands.
    if (next > 1)
      if (auto own = OwnSetNumber(folder, numbers, next);
          own && ProgramFileExists(CardPage(folder, *own, ".txt")))
        chosen = CardPage(folder, *own, kPageExtension);
  }
  // An existing page's content becomes the starting text; otherwise `text` is left as the caller
  // had it.
  if (auto existing = ReadProgramFile(chosen)) text = *existing;
  return chosen;
}

void DiscoverSignatureLocations(Registry& registry, SignatureSettings& settings) {
  // The MailProgram value is the stored preference plus one.
  settings.Program = static_cast<MailProgram>(1 + ReadAddressBookPreference(registry));

  const ExpressIdentity identity = FindExpressIdentity(registry);
  settings.ExpressSignaturePath = ExpressSignaturePath(registry, identity);
  LoadOwnExpressSignature(registry, identity, settings);

  const OfficeFolders office = FindOfficeFolders(registry);
  settings.OutlookSignatureText.clear();
  settings.OutlookSignaturePath =
      ChooseOutlookSignatureFile(OutlookSignatureFolder(registry, office),
                                 SystemRootFolder(registry), settings.OutlookSignatureText);
}

}  // namespace quelda
