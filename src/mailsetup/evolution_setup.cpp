/*
 * Sets up and removes the desktop mail client's signature by editing its key-file sources: the
 * signature HTML, a signature source file, and the SignatureUid of each mail identity. Before the
 * first set-up, each identity's previous uid or its absence, and the old value of the composer
 * setting, are recorded in a saved file. Removal reads that file to restore them and then deletes
 * it; without the file it reports nothing to remove. The composer setting is found by probing two
 * desktop keys in order.
 */
#include "mailsetup/evolution_setup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/codepage.h"
#include "mailsetup/desktop_settings.h"
#include "mailsetup/key_file.h"
#include "mailsetup/linux_mail_setup.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "text/lang.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIdentityGroup = "Mail Identity";
constexpr std::string_view kSignatureUidKey = "SignatureUid";
constexpr std::string_view kSavedIdentityPrefix = "Identity ";
constexpr std::string_view kSavedComposerGroup = "Composer";
// A source file is a few lines; anything larger is not one of Evolution's.
constexpr std::size_t kMaxSourceBytes = 1 << 20;

struct ComposerSwitch {
  std::string_view key;
  std::string_view value;
};
// The first key the schema has is used, with its value in GVariant text form.
constexpr ComposerSwitch kComposerSwitches[] = {{"composer-mode", "'html'"},
                                                {"composer-send-html", "true"}};

std::optional<std::string> ReadText(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  // A file over 1,048,576 bytes reads as unreadable, so it is skipped or taken as absent.
  if (!ReadWholeFile(file.string(), bytes) || bytes.size() > kMaxSourceBytes) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

bool WriteText(const fs::path& file, std::string_view text) {
  std::error_code error;
  // Errors here are ignored; a missing folder shows up as the write's failure.
  fs::create_directories(file.parent_path(), error);
  return WriteFileReplacing(file.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

fs::path SignatureSourceFile(const fs::path& folder) {
  return folder / "sources" / (std::string(kEvolutionSignatureUid) + ".source");
}

fs::path SignatureFile(const fs::path& folder) {
  return folder / "signatures" / std::string(kEvolutionSignatureUid);
}

struct Identity {
  fs::path file;
  KeyFile source;
};

// The mail identity sources, by file name.
std::vector<Identity> ReadIdentities(const fs::path& folder) {
  std::vector<Identity> identities;
  std::error_code error;
  // An iteration error ends the loop quietly, so a missing sources folder gives no identities.
  for (fs::directory_iterator it(folder / "sources", error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& file = it->path();
    // The signature source sits in the same folder and is no identity.
    if (file.extension() != ".source" || file == SignatureSourceFile(folder)) continue;
    const std::optional<std::string> text = ReadText(file);
    if (!text) continue;
    KeyFile source(*text);
    if (source.HasGroup(kIdentityGroup)) identities.push_back({file, std::move(source)});
  }
  // Sorting by path gives a fixed order whatever order the directory lists.
  std::sort(identities.begin(), identities.end(),
            [](const Identity& a, const Identity& b) { return a.file < b.file; });
  return identities;
}

std::string SignatureSourceText(std::string_view name) {
  KeyFile source;
  source.SetValue("Data Source", "DisplayName", name);
  source.SetValue("Data Source", "Enabled", "true");
  source.SetValue("Data Source", "Parent", "");
  source.SetValue("Mail Signature", "MimeType", "text/html");
  return source.Text();
}

SetupResult Problem(const TextTable& texts, int text_id, const fs::path& path = {}) {
  std::string message = texts.LookupText(text_id);
  if (!path.empty()) message += " " + Utf8ToWindows1252(path.string());
  return {SetupOutcome::kError, std::move(message)};
}

}  // namespace

fs::path EvolutionConfigFolder() { return ConfigFolder().parent_path() / "evolution"; }

SetupResult SetUpEvolution(const fs::path& evolution_folder, std::string_view signature_html,
                           std::string_view signature_name, DesktopSettings& desktop,
                           const TextTable& texts) {
  std::vector<Identity> identities = ReadIdentities(evolution_folder);
  if (identities.empty()) return Problem(texts, kNoEvolutionAccountText);

  // What each identity named before the first set-up is kept until the removal.
  const fs::path saved_file = evolution_folder / std::string(kEvolutionSavedFile);
  KeyFile saved(ReadText(saved_file).value_or(""));
  for (const Identity& identity : identities) {
    const std::string group = std::string(kSavedIdentityPrefix) + identity.file.filename().string();
    // A group already saved keeps its first value, so a repeated set-up never overwrites what was
    // there before.
    if (saved.HasGroup(group)) continue;
    const std::optional<std::string> uid = identity.source.Value(kIdentityGroup, kSignatureUidKey);
    // Nothing is recorded here, so removal will drop the key rather than restore one.
    if (uid == kEvolutionSignatureUid) continue;  // ours already, with nothing known before it
    if (uid)
      saved.SetValue(group, kSignatureUidKey, *uid);
    else
      saved.SetValue(group, "Absent", "true");
  }
  std::optional<ComposerSwitch> composer;
  for (const ComposerSwitch& candidate : kComposerSwitches) {
    if (!desktop.HasKey(kEvolutionMailSchema, candidate.key)) continue;
    composer = candidate;
    break;
  }
  // The old value is saved once; if it cannot be read, nothing is saved and removal leaves the
  // setting as it is.
  if (composer && !saved.HasGroup(kSavedComposerGroup)) {
    if (const auto before = desktop.Read(kEvolutionMailSchema, composer->key)) {
      saved.SetValue(kSavedComposerGroup, "Key", composer->key);
      saved.SetValue(kSavedComposerGroup, "Value", *before);
    }
  }

  // The saved file is written first, so a later failure still leaves the record that removal
  // needs.
  if (!WriteText(saved_file, saved.Text()))
    return Problem(texts, kEvolutionWriteFailedText, saved_file);
  if (!WriteText(SignatureFile(evolution_folder), signature_html))
    return Problem(texts, kEvolutionWriteFailedText, SignatureFile(evolution_folder));
  if (!WriteText(SignatureSourceFile(evolution_folder), SignatureSourceText(signature_name)))
    return Problem(texts, kEvolutionWriteFailedText, SignatureSourceFile(evolution_folder));
  // A failure partway leaves earlier identities changed and later ones untouched, and the error
  // names the file.
  for (Identity& identity : identities) {
    identity.source.SetValue(kIdentityGroup, kSignatureUidKey, kEvolutionSignatureUid);
    if (!WriteText(identity.file, identity.source.Text()))
      return Problem(texts, kEvolutionWriteFailedText, identity.file);
  }

  std::string message = texts.LookupText(kEvolutionDoneText);
  // A missing composer key or a failed write only adds a note; the set-up still counts as done.
  if (!composer || !desktop.Write(kEvolutionMailSchema, composer->key, composer->value))
    message += " " + texts.LookupText(kEvolutionComposerNoteText);
  return {SetupOutcome::kDone, std::move(message)};
}

SetupResult RemoveEvolutionSetup(const fs::path& evolution_folder, DesktopSettings& desktop,
                                 const TextTable& texts) {
  const fs::path saved_file = evolution_folder / std::string(kEvolutionSavedFile);
  const std::optional<std::string> saved_text = ReadText(saved_file);
  if (!saved_text) return Problem(texts, kNothingToRemoveText);
  const KeyFile saved(*saved_text);

  for (Identity& identity : ReadIdentities(evolution_folder)) {
    if (identity.source.Value(kIdentityGroup, kSignatureUidKey) != kEvolutionSignatureUid)
      continue;  // the person chose another signature since: that choice stays
    const std::string group = std::string(kSavedIdentityPrefix) + identity.file.filename().string();
    // A group with no uid, whether marked Absent or not saved at all, leads to removing the key.
    if (const auto before = saved.Value(group, kSignatureUidKey))
      identity.source.SetValue(kIdentityGroup, kSignatureUidKey, *before);
    else
      identity.source.RemoveKey(kIdentityGroup, kSignatureUidKey);
    // An early return here keeps the saved file, so removal can run again.
    if (!WriteText(identity.file, identity.source.Text()))
      return Problem(texts, kEvolutionWriteFailedText, identity.file);
  }
  std::error_code error;
  // Removal errors are ignored; a file already gone is fine.
  fs::remove(SignatureSourceFile(evolution_folder), error);
  fs::remove(SignatureFile(evolution_folder), error);
  const auto key = saved.Value(kSavedComposerGroup, "Key");
  const auto value = saved.Value(kSavedComposerGroup, "Value");
  // The restore's result is not checked.
  if (key && value) desktop.Write(kEvolutionMailSchema, *key, *value);
  fs::remove(saved_file, error);
  return {SetupOutcome::kDone, texts.LookupText(kEvolutionRemovedText)};
}

}  // namespace quelda
