#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quelda {

// One user preference of a Thunderbird profile's prefs.js. Strings are UTF-8.
struct ThunderbirdPref {
  std::string name;
  std::variant<std::string, bool, std::int32_t> value;
};

// A string as Thunderbird's preference reader takes it: only backslash, quote, CR and LF are
// escaped. Other escapes ("\t", "\u00e9") make Thunderbird drop the whole setting.
std::string EscapePrefString(std::string_view utf8);

// The lines of a prefs.js text, without their "\n" ends (a "\r" before one stays).
std::vector<std::string_view> PrefsLines(std::string_view prefs_js);

// The line `user_pref("name", value);` for one preference.
std::string PrefLine(const ThunderbirdPref& pref);

// The name of the preference a prefs.js line sets, empty when the line sets none.
std::string PrefNameOfLine(std::string_view line);

// The value a `user_pref("name", value);` line sets, nothing when the line sets none or its value
// is not a string, true, false or a whole number.
std::optional<ThunderbirdPref> ParsePrefLine(std::string_view line);

// The last line of prefs.js that sets the preference (Thunderbird takes the last), without its
// line end; nothing when no line sets it.
std::optional<std::string> PrefLineOf(std::string_view prefs_js, std::string_view name);

// The identities ("id1", "id2") that prefs.js gives settings to, in the order first seen; the
// defaults ("mail.identity.default.*") are no identity.
std::vector<std::string> ThunderbirdIdentities(std::string_view prefs_js);

// The signature settings of one identity: the HTML signature text, HTML composing, no signature
// file, and the signature on replies and forwards as chosen.
std::vector<ThunderbirdPref> SignaturePrefs(std::string_view identity, std::string_view html,
                                            bool add_to_replies);

// A whole prefs.js line for a preference, or nothing to take the preference out.
struct PrefLineChange {
  std::string name;
  std::optional<std::string> line;
};

// prefs.js with lines changed: the first line that sets a named preference becomes the given line
// (appended at the end when no line sets it), further lines for it are dropped, and a preference
// given no line loses all its lines. Every other line is kept as it was.
std::string ReplacePrefLines(std::string_view prefs_js, const std::vector<PrefLineChange>& changes);

// prefs.js with the preferences set: a line that sets one of them is replaced in place, the others
// are appended; every other line is kept as it was.
std::string SetPrefs(std::string_view prefs_js, const std::vector<ThunderbirdPref>& prefs);

// Sets the preferences in a profile's prefs.js file: the first time, the file as it was is kept
// as "prefs.js.quelda-backup"; the new file replaces the old one at once (platform/file_io.h), so
// Thunderbird never reads half of it. False when the file cannot be read, backed up or written.
bool SetPrefsInFile(const std::filesystem::path& prefs_js,
                    const std::vector<ThunderbirdPref>& prefs);

// ReplacePrefLines on the file, as safely as SetPrefsInFile.
bool ReplacePrefLinesInFile(const std::filesystem::path& prefs_js,
                            const std::vector<PrefLineChange>& changes);

}  // namespace quelda
