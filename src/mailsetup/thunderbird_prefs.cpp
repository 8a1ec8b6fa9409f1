#include "mailsetup/thunderbird_prefs.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/file_io.h"

namespace quelda {

namespace {

constexpr std::string_view kUserPref = "user_pref(";
constexpr std::string_view kIdentityPrefix = "mail.identity.";

// Reads the quoted string starting at `at` (on its opening quote), undoing the escapes.
std::string ReadQuoted(std::string_view text, std::size_t at) {
  std::string out;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\' || at + 1 == text.size()) {
      out += text[at];
      continue;
    }
    ++at;
    out += text[at] == 'n' ? '\n' : text[at] == 'r' ? '\r' : text[at];
  }
  return at < text.size() ? out : std::string();
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace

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
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, kUserPref.size()) != kUserPref)
    return {};
  const std::size_t quote = line.find_first_not_of(" \t", start + kUserPref.size());
  if (quote == std::string_view::npos || line[quote] != '"') return {};
  return ReadQuoted(line, quote);
}

std::vector<std::string> ThunderbirdIdentities(std::string_view prefs_js) {
  std::vector<std::string> identities;
  for (std::string_view line : Lines(prefs_js)) {
    const std::string name = PrefNameOfLine(line);
    if (name.compare(0, kIdentityPrefix.size(), kIdentityPrefix) != 0) continue;
    const std::size_t dot = name.find('.', kIdentityPrefix.size());
    if (dot == std::string::npos || dot == kIdentityPrefix.size()) continue;
    std::string identity = name.substr(kIdentityPrefix.size(), dot - kIdentityPrefix.size());
    if (std::find(identities.begin(), identities.end(), identity) == identities.end())
      identities.push_back(std::move(identity));
  }
  return identities;
}

std::vector<ThunderbirdPref> SignaturePrefs(std::string_view identity, std::string_view html,
                                            bool add_to_replies) {
  const std::string prefix = std::string(kIdentityPrefix) + std::string(identity) + ".";
  return {{prefix + "htmlSigText", std::string(html)},
          {prefix + "htmlSigFormat", true},
          {prefix + "compose_html", true},
          {prefix + "attach_signature", false},
          {prefix + "sig_on_reply", add_to_replies},
          {prefix + "sig_on_fwd", add_to_replies}};
}

std::string SetPrefs(std::string_view prefs_js, const std::vector<ThunderbirdPref>& prefs) {
  std::set<std::string> written;
  std::string out;
  for (std::string_view line : Lines(prefs_js)) {
    const std::string name = PrefNameOfLine(line);
    const auto pref = std::find_if(prefs.begin(), prefs.end(),
                                   [&](const ThunderbirdPref& p) { return p.name == name; });
    if (name.empty() || pref == prefs.end()) {
      out.append(line).append("\n");
    } else if (written.insert(name).second) {
      out.append(PrefLine(*pref)).append("\n");
    }  // a second line for the same preference is dropped: the value set here wins
  }
  for (const ThunderbirdPref& pref : prefs)
    if (written.insert(pref.name).second) out.append(PrefLine(pref)).append("\n");
  return out;
}

bool SetPrefsInFile(const std::filesystem::path& prefs_js,
                    const std::vector<ThunderbirdPref>& prefs) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(prefs_js.string(), bytes)) return false;
  std::error_code error;
  std::filesystem::copy_file(prefs_js, prefs_js.string() + ".quelda-backup",
                             std::filesystem::copy_options::skip_existing, error);
  if (error) return false;
  const std::string text = SetPrefs(std::string(bytes.begin(), bytes.end()), prefs);
  return WriteFileReplacing(prefs_js.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace quelda
