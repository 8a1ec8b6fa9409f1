/*
 * Writes the signature into every identity of a Thunderbird profile and takes it out again. Before
 * changing prefs.js, SetUpThunderbird records in a saved file beside it each preference's earlier
 * line, or an absent(...) marker when prefs.js had no line for it. RemoveThunderbirdSetup reads
 * that file back as line changes, applies them to prefs.js and deletes the file. Both refuse a
 * profile that Thunderbird is running on, and each failure comes back as a SetupResult carrying a
 * looked-up message.
 */
#include "mailsetup/thunderbird_setup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/codepage.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/thunderbird_prefs.h"
#include "mailsetup/thunderbird_profiles.h"
#include "platform/file_io.h"
#include "text/lang.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// The header lines start with "//", so PrefNameOfLine finds no name in them and ReadSaved skips
// them.
constexpr std::string_view kHeader =
    "// The Thunderbird preferences that the business-card signature set-up replaced, as they\n"
    "// were: removing the set-up puts these lines back, and takes out those marked absent.\n";
constexpr std::string_view kAbsent = "absent(";

std::optional<std::string> ReadText(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(file.string(), bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

bool WriteText(const fs::path& file, std::string_view text) {
  return WriteFileReplacing(file.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The saved file as changes: a preference's earlier line, or nothing for one that was absent.
std::vector<PrefLineChange> ReadSaved(std::string_view saved) {
  std::vector<PrefLineChange> changes;
  for (std::string_view line : PrefsLines(saved)) {
    // For example, `absent("a.b");` is read as `user_pref("a.b");`, which gives the name a.b. That
    // yields a change with no line, which deletes every line for a.b.
    if (line.substr(0, kAbsent.size()) == kAbsent) {
      // absent("name") is read as a preference line would be, with the same escapes.
      const std::string name =
          PrefNameOfLine("user_pref(" + std::string(line.substr(kAbsent.size())));
      if (!name.empty()) changes.push_back({name, std::nullopt});
    } else if (const std::string name = PrefNameOfLine(line); !name.empty()) {
      // Any other line that sets a preference is put back exactly as it was saved.
      changes.push_back({name, std::string(line)});
    }
  }
  return changes;
}

std::string SavedText(const std::vector<PrefLineChange>& changes) {
  std::string text(kHeader);
  for (const PrefLineChange& change : changes) {
    if (change.line)
      text += *change.line;
    else
      text += std::string(kAbsent) + "\"" + EscapePrefString(change.name) + "\");";
    text += '\n';
  }
  return text;
}

SetupResult Problem(const TextTable& texts, int text_id, const fs::path& path = {}) {
  std::string message = texts.LookupText(text_id);
  // The path is appended after a space, converted by Utf8ToWindows1252.
  if (!path.empty()) message += " " + Utf8ToWindows1252(path.string());
  return {SetupOutcome::kError, std::move(message)};
}

}  // namespace

SetupResult SetUpThunderbird(const fs::path& profile_folder, std::string_view signature_html,
                             bool add_to_replies, const TextTable& texts) {
  // This check comes first, so nothing is read or written while Thunderbird holds the profile.
  if (ThunderbirdRunsOnProfile(profile_folder))
    return Problem(texts, kThunderbirdRunningText, profile_folder);
  const fs::path prefs_js = profile_folder / "prefs.js";
  const std::optional<std::string> prefs = ReadText(prefs_js);
  // A missing or unreadable prefs.js and a prefs.js with no identities give the same message.
  if (!prefs) return Problem(texts, kNoThunderbirdAccountText, profile_folder);
  const std::vector<std::string> identities = ThunderbirdIdentities(*prefs);
  if (identities.empty()) return Problem(texts, kNoThunderbirdAccountText, profile_folder);

  std::vector<ThunderbirdPref> wanted;
  for (const std::string& identity : identities) {
    // Each identity adds the six signature preferences, all with the same HTML.
    std::vector<ThunderbirdPref> one = SignaturePrefs(identity, signature_html, add_to_replies);
    wanted.insert(wanted.end(), one.begin(), one.end());
  }

  // What was there before the first set-up is kept until the removal: a second set-up only adds
  // the preferences of identities that were not there the first time.
  const fs::path saved_file = profile_folder / std::string(kThunderbirdSavedPrefsFile);
  // A missing saved file reads as empty text, which gives no changes.
  std::vector<PrefLineChange> saved = ReadSaved(ReadText(saved_file).value_or(""));
  const std::size_t known = saved.size();
  for (const ThunderbirdPref& pref : wanted) {
    const bool kept = std::any_of(saved.begin(), saved.end(),
                                  [&](const PrefLineChange& c) { return c.name == pref.name; });
    // Only names not saved before are added, so a value recorded at the first set-up survives
    // later set-ups. When PrefLineOf finds nothing, the entry has no line and is saved as absent.
    if (!kept) saved.push_back({pref.name, PrefLineOf(*prefs, pref.name)});
  }
  // The saved file is written only when new entries were added or when it does not exist yet. For
  // example, a repeat set-up with the same identities writes nothing here. It is written before
  // prefs.js, so a failure here leaves prefs.js untouched.
  if ((saved.size() != known || !fs::exists(saved_file)) &&
      !WriteText(saved_file, SavedText(saved)))
    return Problem(texts, kThunderbirdWriteFailedText, saved_file);
  // On its first call, SetPrefsInFile also leaves the .quelda-backup copy of prefs.js.
  if (!SetPrefsInFile(prefs_js, wanted))
    return Problem(texts, kThunderbirdWriteFailedText, prefs_js);
  return {SetupOutcome::kDone, texts.LookupText(kThunderbirdDoneText)};
}

SetupResult RemoveThunderbirdSetup(const fs::path& profile_folder, const TextTable& texts) {
  if (ThunderbirdRunsOnProfile(profile_folder))
    return Problem(texts, kThunderbirdRunningText, profile_folder);
  const fs::path saved_file = profile_folder / std::string(kThunderbirdSavedPrefsFile);
  const std::optional<std::string> saved = ReadText(saved_file);
  // No saved file means there is no set-up to undo, and the message carries no path.
  if (!saved) return Problem(texts, kNothingToRemoveText);
  const fs::path prefs_js = profile_folder / "prefs.js";
  // When the write fails, the saved file is kept, so the removal can be tried again.
  if (!ReplacePrefLinesInFile(prefs_js, ReadSaved(*saved)))
    return Problem(texts, kThunderbirdWriteFailedText, prefs_js);
  std::error_code error;
  // An error while deleting is ignored, and the removal still reports done.
  fs::remove(saved_file, error);
  return {SetupOutcome::kDone, texts.LookupText(kThunderbirdRemovedText)};
}

}  // namespace quelda
