// Thunderbird's prefs.js from arbitrary bytes (Thunderbird wrote it, or a person by hand). Every
// line the reader takes as a preference is written back by the writer as a line that reads the
// same. The set-up and its removal run on the bytes as a profile's prefs.js: after the set-up each
// identity reads our signature settings and every other line is kept; after the removal every
// preference reads as it did before (the saved file the set-up writes is read back by the
// removal).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mailsetup/thunderbird_prefs.h"
#include "mailsetup/thunderbird_setup.h"
#include "text/lang.h"

namespace {

namespace fs = std::filesystem;
using quelda::ThunderbirdPref;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

constexpr std::string_view kSignature = "<p class=\"card\">Jo\\Smith\r\n<img src=\"x\"></p>";

bool SamePref(const ThunderbirdPref& a, const ThunderbirdPref& b) {
  return a.name == b.name && a.value == b.value;
}

void CheckLines(std::string_view prefs) {
  for (const std::string_view line : quelda::PrefsLines(prefs)) {
    const std::optional<ThunderbirdPref> pref = quelda::ParsePrefLine(line);
    if (!pref) continue;
    Check(quelda::PrefNameOfLine(line) == pref->name);
    const std::string written = quelda::PrefLine(*pref);
    Check(written.find_first_of("\r\n") == std::string::npos);
    const std::optional<ThunderbirdPref> again = quelda::ParsePrefLine(written);
    Check(again && SamePref(*again, *pref));
  }
}

// A folder of this process in memory-backed storage, since the set-up syncs every file it writes.
fs::path ProfileFolder() {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("quelda-fuzz-prefs-" + std::to_string(::getpid()));
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
}

// The lines that set none of the named preferences, in order.
std::vector<std::string_view> OtherLines(std::string_view prefs,
                                         const std::set<std::string>& names) {
  std::vector<std::string_view> lines;
  for (const std::string_view line : quelda::PrefsLines(prefs))
    if (!names.count(quelda::PrefNameOfLine(line))) lines.push_back(line);
  return lines;
}

void CheckSetUpAndRemoval(std::string_view prefs, bool addToReplies) {
  const std::vector<std::string> identities = quelda::ThunderbirdIdentities(prefs);
  if (identities.empty()) return;
  std::vector<ThunderbirdPref> wanted;
  std::set<std::string> names;
  for (const std::string& identity : identities)
    for (ThunderbirdPref& pref : quelda::SignaturePrefs(identity, kSignature, addToReplies)) {
      names.insert(pref.name);
      wanted.push_back(std::move(pref));
    }

  const fs::path folder = ProfileFolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path prefsJs = folder / "prefs.js";
  WriteFile(prefsJs, prefs);
  const quelda::TextTable texts{};
  Check(static_cast<bool>(quelda::SetUpThunderbird(folder, kSignature, addToReplies, texts)));
  const std::string setUp = ReadFile(prefsJs);
  for (const ThunderbirdPref& pref : wanted) {
    const std::optional<std::string> line = quelda::PrefLineOf(setUp, pref.name);
    Check(line.has_value());
    const std::optional<ThunderbirdPref> read = quelda::ParsePrefLine(*line);
    Check(read && SamePref(*read, pref));
  }
  Check(OtherLines(setUp, names) == OtherLines(prefs, names));

  Check(static_cast<bool>(quelda::RemoveThunderbirdSetup(folder, texts)));
  const std::string removed = ReadFile(prefsJs);
  for (const std::string& name : names)
    Check(quelda::PrefLineOf(removed, name) == quelda::PrefLineOf(prefs, name));
  Check(OtherLines(removed, names) == OtherLines(prefs, names));
  fs::remove_all(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view prefs(reinterpret_cast<const char*>(data), size);
  CheckLines(prefs);
  CheckSetUpAndRemoval(prefs, size % 2 == 0);
  return 0;
}
