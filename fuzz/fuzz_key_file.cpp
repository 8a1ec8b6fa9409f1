// The key-file reader of the Evolution set-up, from arbitrary bytes taken as a mail identity's
// source file (another program wrote it, possibly a person by hand). The text reads back as it was;
// the set-up's edits (point the identity at our signature, keep what it named before in the saved
// file, put it back on removal) read back as written and leave every other value alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mailsetup/key_file.h"

namespace {

using quelda::KeyFile;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

constexpr std::string_view kIdentityGroup = "Mail Identity";
constexpr std::string_view kSignatureUidKey = "SignatureUid";
constexpr std::string_view kOurSignature = "quelda-card-signature";
constexpr std::string_view kSavedGroup = "Identity 1a2b.source";

// How many groups and keys the check compares; enough for any real source file.
constexpr std::size_t kComparedNames = 12;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// The keys the text's "Key=Value" lines name, as a person reading the file would list them.
std::vector<std::string> KeysOf(std::string_view text) {
  std::vector<std::string> keys;
  while (!text.empty() && keys.size() < kComparedNames) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
      keys.emplace_back(TrimBlanks(line.substr(0, equals)));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keys;
}

using Values = std::vector<std::optional<std::string>>;

Values ValuesOf(const KeyFile& file, const std::vector<std::string>& groups,
                const std::vector<std::string>& keys) {
  Values values;
  for (const std::string& group : groups)
    for (const std::string& key : keys) values.push_back(file.Value(group, key));
  return values;
}

// Every value but the identity's signature is what it was.
void CheckOthersKept(const Values& before, const Values& after,
                     const std::vector<std::string>& groups, const std::vector<std::string>& keys) {
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (groups[g] != kIdentityGroup || keys[k] != kSignatureUidKey)
        Check(before[g * keys.size() + k] == after[g * keys.size() + k]);
}

std::string WithLineEnd(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KeyFile source(text);
  Check(source.Text() == WithLineEnd(text));
  Check(KeyFile::Unescape(KeyFile::Escape(text)) == text);

  std::vector<std::string> groups = source.Groups();
  if (groups.size() > kComparedNames) groups.resize(kComparedNames);
  const std::vector<std::string> keys = KeysOf(text);
  const Values before = ValuesOf(source, groups, keys);
  const std::optional<std::string> uid = source.Value(kIdentityGroup, kSignatureUidKey);

  // The saved file keeps what the identity named, or that it named nothing.
  KeyFile saved;
  if (uid)
    saved.SetValue(kSavedGroup, kSignatureUidKey, *uid);
  else
    saved.SetValue(kSavedGroup, "Absent", "true");
  const KeyFile savedAgain(saved.Text());
  Check(savedAgain.Value(kSavedGroup, kSignatureUidKey) == uid);

  source.SetValue(kIdentityGroup, kSignatureUidKey, kOurSignature);
  KeyFile written(source.Text());
  Check(written.Value(kIdentityGroup, kSignatureUidKey) == kOurSignature);
  CheckOthersKept(before, ValuesOf(written, groups, keys), groups, keys);

  if (const auto earlier = savedAgain.Value(kSavedGroup, kSignatureUidKey))
    written.SetValue(kIdentityGroup, kSignatureUidKey, *earlier);
  else
    written.RemoveKey(kIdentityGroup, kSignatureUidKey);
  const KeyFile restored(written.Text());
  Check(restored.Value(kIdentityGroup, kSignatureUidKey) == uid);
  CheckOthersKept(before, ValuesOf(restored, groups, keys), groups, keys);
  return 0;
}
