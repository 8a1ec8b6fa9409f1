/*
 * Expands %name% references in text, resolving USERPROFILE, APPDATA, SystemRoot and windir to
 * fixed paths in the private C tree before trying the process environment. Values from the system
 * arrive as UTF-8 and are turned into Windows-1252. The account name is read from the password
 * database first, then from USER, then "user".
 */
#include "mailsetup/environment_expansion.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/ascii_case.h"
#include "base/codepage.h"

namespace quelda {

namespace {

// The profiles folder that the registry store is seeded with.
constexpr std::string_view kProfilesFolder = "c:\\Users\\";
constexpr std::string_view kSystemRoot = "c:\\Windows";

}  // namespace

std::string AccountUserName() {
  // The buffer size getpwuid_r needs is not known in advance; this covers every real entry.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero return with a null result means no entry for this uid; an empty name also falls through
  // to USER.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && *found->pw_name != '\0')
    return Utf8ToWindows1252(found->pw_name);
  const char* user = std::getenv("USER");
  return user != nullptr && *user != '\0' ? Utf8ToWindows1252(user) : std::string("user");
}

std::optional<std::string> CTreeVariable(std::string_view name) {
  if (EqualsIgnoringAsciiCase(name, "USERPROFILE"))
    return std::string(kProfilesFolder) + AccountUserName();
  if (EqualsIgnoringAsciiCase(name, "APPDATA"))
    return std::string(kProfilesFolder) + AccountUserName() + "\\Application Data";
  if (EqualsIgnoringAsciiCase(name, "SystemRoot") || EqualsIgnoringAsciiCase(name, "windir"))
    return std::string(kSystemRoot);
  return std::nullopt;
}

std::optional<std::string> ProgramEnvironment(std::string_view name) {
  // The C tree's names win, so a USERPROFILE set in the process environment is never used.
  if (auto own = CTreeVariable(name)) return own;
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8ToWindows1252(value);
}

std::string ExpandEnvironmentVariables(std::string_view text, const EnvironmentLookup& lookup) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('%', at);
    // Traced on "a%X%b%" with X="1": the first pair gives "a1", then the last '%' finds no partner
    // and is copied with "b".
    const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // "%%" gives an empty name and is dropped, and an undefined name is dropped as well.
    if (!name.empty())
      if (auto value = lookup(name)) out.append(*value);
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace quelda
