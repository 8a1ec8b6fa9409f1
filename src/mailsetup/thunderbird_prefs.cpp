/*
 * Reads and rewrites Thunderbird's prefs.js line by line. A line counts as a preference when,
 * after leading spaces or tabs, it starts with user_pref( and a quoted name. PrefNameOfLine finds
 * that name, ParsePrefLine also reads the value, and PrefLine writes a preference back out through
 * EscapePrefString. ReplacePrefLines merges a list of name-to-line changes into the text. SetPrefs
 * and the file variants build those changes from typed preferences, and the file variants write
 * the result after a one-time backup.
 */
#include "mailsetup/thunderbird_prefs.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <system_error>

#include "platform/file_io.h"

namespace quelda {

namespace {

constexpr std::string_view kUserPref = "user_pref(";
constexpr std::string_view kIdentityPrefix = "mail.identity.";

// Reads the quoted string whose opening quote is at `at`, undoing the escapes, and moves `at`
// past its closing quote; nothing when the quote is not closed.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& at) {
  // Precondition: text[at] is the opening quote. The loop's first step moves past it.
  std::string out;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    // A backslash that is the last byte is kept as it is. Otherwise the byte after a backslash is
    // taken: n becomes LF, r becomes CR, and any other byte stands for itself, so "\t" reads as t.
    if (text[at] != '\\' || at + 1 == text.size()) {
      out += text[at];
      continue;
    }
    ++at;
    out += text[at] == 'n' ? '\n' : text[at] == 'r' ? '\r' : text[at];
  }
  // Running off the end means the quote was never closed.
  if (at == text.size()) return std::nullopt;
  ++at;
  return out;
}

// The value of an unquoted word: true, false or a whole number that fits 32 bits.
std::optional<std::variant<std::string, bool, std::int32_t>> ReadWord(std::string_view word) {
  // Only the exact words true and false become booleans. Everything else must be a number.
  if (word == "true" || word == "false") return word == "true";
  const bool negative = word.substr(0, 1) == "-";
  // An empty word, a lone "-", or more than 11 characters is rejected before any digit is added.
  // Ten digits stay far inside int64, so the accumulation cannot overflow. For example,
  // "-2147483648" has 11 characters and passes, while "2147483648" passes this test but fails the
  // range check below.
  if (word.size() == (negative ? 1u : 0u) || word.size() > 11) return std::nullopt;
  std::int64_t number = 0;
  for (const char digit : word.substr(negative ? 1 : 0)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// Where the name's opening quote of a `user_pref(` line is, npos for other lines.
std::size_t NameQuote(std::string_view line) {
  // Only spaces and tabs count as blanks, before and after the "user_pref(" text. For example,
  // `user_pref( "a", 1);` gives the position of the quote.
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, kUserPref.size()) != kUserPref)
    return std::string_view::npos;
  const std::size_t quote = line.find_first_not_of(" \t", start + kUserPref.size());
  return quote != std::string_view::npos && line[quote] == '"' ? quote : std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> PrefsLines(std::string_view prefs_js) {
  std::vector<std::string_view> lines;
  // The text is split on LF. A last line without an LF is still returned, and text ending in LF
  // yields no empty last line. For example, "a\n\nb\n" gives {"a", "", "b"}.
  while (!prefs_js.empty()) {
    const std::size_t end = std::min(prefs_js.find('\n'), prefs_js.size());
    lines.push_back(prefs_js.substr(0, end));
    // The min keeps remove_prefix inside the text when the last line has no LF.
    prefs_js.remove_prefix(std::min(end + 1, prefs_js.size()));
  }
  return lines;
}

std::string EscapePrefString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// For example, a name "a.b" with the number 5 gives `user_pref("a.b", 5);`. The name is escaped
// the same way a string value is.
std::string PrefLine(const ThunderbirdPref& pref) {
  std::string value;
  if (const auto* text = std::get_if<std::string>(&pref.value))
    value = "\"" + EscapePrefString(*text) + "\"";
  else if (const auto* flag = std::get_if<bool>(&pref.value))
    value = *flag ? "true" : "false";
  else
    value = std::to_string(std::get<std::int32_t>(pref.value));
  return "user_pref(\"" + EscapePrefString(pref.name) + "\", " + value + ");";
}

std::string PrefNameOfLine(std::string_view line) {
  std::size_t at = NameQuote(line);
  if (at == std::string_view::npos) return {};
  // A name whose quote is never closed gives empty text, the same as a line that sets nothing.
  return ReadQuoted(line, at).value_or("");
}

std::optional<ThunderbirdPref> ParsePrefLine(std::string_view line) {
  std::size_t at = NameQuote(line);
  if (at == std::string_view::npos) return std::nullopt;
  std::optional<std::string> name = ReadQuoted(line, at);
  at = line.find_first_not_of(" \t", at);
  // A name read as empty is treated as no preference.
  if (!name || name->empty() || at == std::string_view::npos || line[at] != ',')
    return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string_view::npos) return std::nullopt;
  // The false is only a placeholder until the value is read below.
  ThunderbirdPref pref{std::move(*name), false};
  if (line[at] == '"') {
    std::optional<std::string> text = ReadQuoted(line, at);
    if (!text) return std::nullopt;
    pref.value = std::move(*text);
  } else {
    // An unquoted value ends at the first space, tab or ')'. For example, `user_pref("x", 42);`
    // gives the word "42".
    const std::size_t end = std::min(line.find_first_of(" \t)", at), line.size());
    const auto value = ReadWord(line.substr(at, end - at));
    if (!value) return std::nullopt;
    pref.value = *value;
    at = end;
  }
  // Only the closing parenthesis is required. Whatever follows it, normally ";", is not checked.
  at = line.find_first_not_of(" \t", at);
  if (at == std::string_view::npos || line[at] != ')') return std::nullopt;
  return pref;
}

std::optional<std::string> PrefLineOf(std::string_view prefs_js, std::string_view name) {
  std::optional<std::string> found;
  // found is overwritten on every match, so the last matching line is the one returned.
  for (std::string_view line : PrefsLines(prefs_js)) {
    if (PrefNameOfLine(line) != name) continue;
    // A CR left by a CRLF file is stripped from the returned line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    found = std::string(line);
  }
  return found;
}

// For example, "mail.identity.id2.fullName" yields id2. "mail.identity.x", with no second dot, and
// "mail.identity..x", with an empty segment, are skipped. Duplicates are found by a linear search,
// which keeps first-seen order.
std::vector<std::string> ThunderbirdIdentities(std::string_view prefs_js) {
  std::vector<std::string> identities;
  for (std::string_view line : PrefsLines(prefs_js)) {
    const std::string name = PrefNameOfLine(line);
    if (name.compare(0, kIdentityPrefix.size(), kIdentityPrefix) != 0) continue;
    const std::size_t dot = name.find('.', kIdentityPrefix.size());
    if (dot == std::string::npos || dot == kIdentityPrefix.size()) continue;
    std::string identity = name.substr(kIdentityPrefix.size(), dot - kIdentityPrefix.size());
    if (identity == "default") continue;
    if (std::find(identities.begin(), identities.end(), identity) == identities.end())
      identities.push_back(std::move(identity));
  }
  return identities;
}

std::vector<ThunderbirdPref> SignaturePrefs(std::string_view identity, std::string_view html,
                                            bool add_to_replies) {
  // Each of the six names is "mail.identity.", then the identity, then a dot, then the key.
  const std::string prefix = std::string(kIdentityPrefix) + std::string(identity) + ".";
  return {{prefix + "htmlSigText", std::string(html)},
          {prefix + "htmlSigFormat", true},
          {prefix + "compose_html", true},
          {prefix + "attach_signature", false},
          {prefix + "sig_on_reply", add_to_replies},
          {prefix + "sig_on_fwd", add_to_replies}};
}

std::string ReplacePrefLines(std::string_view prefs_js,
                             const std::vector<PrefLineChange>& changes) {
  // written holds every name already emitted, so each changed preference produces at most one
  // line.
  std::set<std::string> written;
  std::string out;
  for (std::string_view line : PrefsLines(prefs_js)) {
    const std::string name = PrefNameOfLine(line);
    const auto change = std::find_if(changes.begin(), changes.end(),
                                     [&](const PrefLineChange& c) { return c.name == name; });
    // Lines that set no preference, or one that is not in changes, are copied as they were plus an
    // LF. A kept CR stays, and the output always ends in LF.
    if (name.empty() || change == changes.end()) {
      out.append(line).append("\n");
    } else if (written.insert(name).second && change->line) {
      out.append(*change->line).append("\n");
    }  // a second line for the same preference is dropped: the line given here wins
  }
  // Changes whose name was never seen are appended in list order. A removal of a preference that
  // has no line adds nothing. When a name is listed twice, find_if and the insert both make the
  // first entry win.
  for (const PrefLineChange& change : changes)
    if (written.insert(change.name).second && change.line) out.append(*change.line).append("\n");
  return out;
}

std::string SetPrefs(std::string_view prefs_js, const std::vector<ThunderbirdPref>& prefs) {
  std::vector<PrefLineChange> changes;
  for (const ThunderbirdPref& pref : prefs) changes.push_back({pref.name, PrefLine(pref)});
  return ReplacePrefLines(prefs_js, changes);
}

bool ReplacePrefLinesInFile(const std::filesystem::path& prefs_js,
                            const std::vector<PrefLineChange>& changes) {
  std::vector<std::uint8_t> bytes;
  // A read failure returns before any backup is made.
  if (!ReadWholeFile(prefs_js.string(), bytes)) return false;
  std::error_code error;
  // skip_existing keeps the first backup across later calls, so it holds the file as it was before
  // the first change. A copy error stops the call before prefs.js is written.
  std::filesystem::copy_file(prefs_js, prefs_js.string() + ".quelda-backup",
                             std::filesystem::copy_options::skip_existing, error);
  if (error) return false;
  const std::string text = ReplacePrefLines(std::string(bytes.begin(), bytes.end()), changes);
  return WriteFileReplacing(prefs_js.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool SetPrefsInFile(const std::filesystem::path& prefs_js,
                    const std::vector<ThunderbirdPref>& prefs) {
  std::vector<PrefLineChange> changes;
  for (const ThunderbirdPref& pref : prefs) changes.push_back({pref.name, PrefLine(pref)});
  return ReplacePrefLinesInFile(prefs_js, changes);
}

}  // namespace quelda
