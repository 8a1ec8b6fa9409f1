/*
 * Converts between the registry store and REGEDIT4 text. Export checks that the start key exists,
 * writes the header, then writes each key's section recursively: its values in creation order,
 * then its subkeys in case-insensitive order. Import runs one Importer inside a single
 * RunAtomically transaction. The Importer reads the text line by line, requires the header first,
 * takes its current key from section lines and writes or deletes values under that key. The first
 * fault keeps its line number and message and makes the work return false, so the transaction
 * rolls back and none of the file's writes remain.
 */
#include "platform/registry_file.h"

#include <cstdint>
#include <cstdio>
#include <variant>

namespace quelda {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDwordPrefix = "dword:";
// Eight hex digits hold exactly 32 bits; the digits buffer adds one byte for snprintf's
// terminator.
constexpr std::size_t kMaxDwordDigits = 8;

// ---- Writing ----

void AppendQuoted(std::string& out, std::string_view text) {
  // Only backslash, quote, CR and LF are escaped, the same four escapes ReadQuoted accepts, so
  // exported text reads back unchanged; other bytes pass through as they are.
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '\\':
        out.append("\\\\");
        break;
      case '"':
        out.append("\\\"");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\n':
        out.append("\\n");
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
}

void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.name.empty())
    out.push_back('@');
  else
    AppendQuoted(out, value.name);
  out.push_back('=');
  if (const auto* text = std::get_if<std::string>(&value.data)) {
    AppendQuoted(out, *text);
  } else {
    // Through uint32 a negative integer prints as its two's complement, so -1 becomes "ffffffff";
    // ReadDword casts back to int32 and gets -1 again.
    const auto number = static_cast<std::uint32_t>(std::get<std::int32_t>(value.data));
    char digits[kMaxDwordDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(number));
    out.append(kDwordPrefix).append(digits);
  }
  out.append(kLineEnd);
}

// Writes one key's section and then its subkeys'. `path` has no leading or trailing "\".
void AppendKey(std::string& out, Registry& registry, Hive hive, const std::string& path) {
  const RegistryKey key = registry.OpenKey(hive, path);
  if (!key.IsOpen()) return;  // deleted meanwhile by another process
  out.append("[").append(HiveName(hive));
  if (!path.empty()) out.append("\\").append(path);
  out.append("]").append(kLineEnd);
  for (const RegistryValue& value : key.Values()) AppendValue(out, value);
  out.append(kLineEnd);
  for (const std::string& name : key.SubkeyNames())
    AppendKey(out, registry, hive, path.empty() ? name : path + "\\" + name);
}

// Strips at most one leading and one trailing backslash, the ones SplitKeyPath allows, so a
// section header never shows a doubled or trailing separator.
std::string TrimmedKeyPath(std::string_view path) {
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

// ---- Reading ----

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (IsBlank(line.front()))) line.remove_prefix(1);
  while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Reads a quoted string at the start of `in` and moves `in` past it.
std::optional<std::string> ReadQuoted(std::string_view& in) {
  if (in.empty() || in.front() != '"') return std::nullopt;
  std::string text;
  // Running off the end without a closing quote returns nothing.
  for (std::size_t i = 1; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '"') {
      in.remove_prefix(i + 1);
      return text;
    }
    if (c != '\\') {
      text.push_back(c);
      continue;
    }
    // A backslash that is the last character has nothing to escape.
    if (++i == in.size()) return std::nullopt;
    switch (in[i]) {
      case '\\':
        text.push_back('\\');
        break;
      case '"':
        text.push_back('"');
        break;
      case 'r':
        text.push_back('\r');
        break;
      case 'n':
        text.push_back('\n');
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> ReadDword(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDwordDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (char c : digits) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
    // At most eight digits, so no bits are shifted out; "0000002a" gives 42.
    number = (number << 4) | digit;
  }
  return static_cast<std::int32_t>(number);
}

// Applies the lines of a file one by one; the first fault stops it and is kept in `result`.
class Importer {
 public:
  explicit Importer(Registry& registry) : registry_(registry) {}

  bool ApplyAll(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line_number_;
      if (!ApplyLine(Trimmed(text.substr(start, end - start)))) return false;
      start = end + 1;
    }
    return true;
  }

  RegImportResult Result() const { return result_; }

 private:
  bool ApplyLine(std::string_view line) {
    if (!seen_header_) {
      // The header must be the very first line after trimming; a blank line before it is a fault.
      seen_header_ = line == kHeader;
      return seen_header_ || Fail("the file does not start with REGEDIT4");
    }
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') return ApplySection(line);
    return ApplyValue(line);
  }

  bool ApplySection(std::string_view line) {
    if (line.back() != ']' || line.size() < 2) return Fail("a key line must end with ']'");
    std::string_view inner = line.substr(1, line.size() - 2);
    // A leading "-", as in "[-HKEY_USERS\x]", deletes that key and its whole subtree.
    const bool remove = !inner.empty() && inner.front() == '-';
    if (remove) inner.remove_prefix(1);
    const std::size_t separator = inner.find('\\');
    const auto hive = HiveFromName(inner.substr(0, separator));
    if (!hive) return Fail("unknown hive");
    const std::string_view path =
        separator == std::string_view::npos ? std::string_view() : inner.substr(separator + 1);
    if (remove) {
      // Clearing the key makes value lines after a deleted section fail until the next key line.
      key_ = RegistryKey();
      registry_.DeleteKey(*hive, path);  // a key that is not there is already deleted
      return true;
    }
    // CreateKey returns a writable key and creates any missing parents.
    key_ = registry_.CreateKey(*hive, path);
    return key_.IsOpen() || Fail("the key cannot be opened");
  }

  bool ApplyValue(std::string_view line) {
    if (!key_.IsOpen()) return Fail("a value line outside a key");
    std::string name;
    // "@" names the key's default value, the one with the empty name.
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (auto quoted = ReadQuoted(line)) {
      name = std::move(*quoted);
    } else {
      return Fail("malformed value name");
    }
    line = Trimmed(line);
    if (line.empty() || line.front() != '=') return Fail("expected '=' after the value name");
    line = Trimmed(line.substr(1));
    // A value of "-" deletes it; a value that is not there is not a fault.
    if (line == "-") {
      key_.DeleteValue(name);
      return true;
    }
    const auto data = ReadData(line);
    // ReadData has already recorded the fault.
    if (!data) return false;
    return key_.WriteValue(name, *data) || Fail("the value cannot be written");
  }

  std::optional<RegistryData> ReadData(std::string_view data) {
    if (!data.empty() && data.front() == '"') {
      auto text = ReadQuoted(data);
      // The quoted string must be all that is left, so "\"a\" x" is malformed.
      if (text && data.empty()) return RegistryData(std::move(*text));
      Fail("malformed string");
      return std::nullopt;
    }
    if (data.substr(0, kDwordPrefix.size()) == kDwordPrefix) {
      const auto number = ReadDword(data.substr(kDwordPrefix.size()));
      if (number) return RegistryData(*number);
      Fail("malformed dword");
      return std::nullopt;
    }
    Fail("unsupported value type");
    return std::nullopt;
  }

  bool Fail(std::string message) {
    // Only the first fault is kept; later calls find ok already false.
    if (result_.ok) result_ = {false, line_number_, std::move(message)};
    return false;
  }

  Registry& registry_;
  RegistryKey key_;
  RegImportResult result_;
  int line_number_ = 0;
  bool seen_header_ = false;
};

}  // namespace

std::optional<std::string> ExportRegFile(Registry& registry, Hive hive, std::string_view path) {
  if (!registry.OpenKey(hive, path).IsOpen()) return std::nullopt;
  std::string out(kHeader);
  out.append(kLineEnd).append(kLineEnd);
  AppendKey(out, registry, hive, TrimmedKeyPath(path));
  return out;
}

RegImportResult ImportRegFile(Registry& registry, std::string_view text) {
  if (text.size() > kMaxRegFileBytes) return {false, 0, "the file is too large"};
  Importer importer(registry);
  if (registry.RunAtomically([&] { return importer.ApplyAll(text); })) return {};
  RegImportResult result = importer.Result();
  // No line failed, so the failure came from starting or committing the transaction.
  if (result.ok) return {false, 0, "the registry store cannot be written"};
  return result;
}

}  // namespace quelda
