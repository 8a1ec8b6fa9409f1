#include "online/account_answer.h"

#include "base/trim.h"
#include "document/account_values.h"
#include "text/credential.h"

namespace quelda {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A little-endian 32-bit integer at `at`, when four bytes are there.
bool ReadInt32(const std::vector<std::uint8_t>& data, std::size_t at, std::int32_t& value) {
  if (data.size() < 4 || at > data.size() - 4) return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) |
                                    static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                    static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                    static_cast<std::uint32_t>(data[at + 3]) << 24);
  return true;
}

}  // namespace

bool HasSuccessMarker(std::string_view answer, std::string_view normalisedName) {
  // The refusal is read first: a name that begins the refusal code ("1", "16", "165", "1653")
  // would otherwise find its own name at the start of the server's "no".
  if (normalisedName.empty() || IsRefusal(answer)) return false;
  return NormaliseUserName(answer.substr(0, normalisedName.size())) == normalisedName;
}

bool IsRefusal(std::string_view answer) { return Trim(answer) == kRefusalCode; }

bool IsNameTooLong(std::string_view answer) { return Trim(answer) == kNameTooLongAnswer; }

std::vector<std::uint8_t> DecodeHexText(std::string_view hex, bool* valid) {
  hex = RightTrim(hex);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    const int high = HexValue(hex[at]);
    const int low = HexValue(hex[at + 1]);
    if (high < 0 || low < 0) {
      if (valid) *valid = false;
      return {};
    }
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  if (valid) *valid = true;
  return bytes;
}

void ReadAccountValues(AccountValues& values, const std::vector<std::uint8_t>& data) {
  values.Clear();
  if (data.size() < 8) return;
  std::size_t at = 4;  // the record count is not needed: the end record ends the data
  while (true) {
    std::int32_t id = 0;
    std::int32_t length = 0;
    if (!ReadInt32(data, at, id) || !ReadInt32(data, at + 4, length)) return;
    if (length < 0 || length > kMaxAccountValueLength) return;
    at += 8;
    const auto size = static_cast<std::size_t>(length);
    if (size > data.size() - at) return;
    values.Set(id, std::string_view(reinterpret_cast<const char*>(data.data() + at), size));
    at += size;
    if (id == kAccountDataEndId) return;
  }
}

bool ReadAccountAnswer(AccountValues& values, std::string_view answer,
                       std::string_view normalisedName) {
  if (!HasSuccessMarker(answer, normalisedName)) return false;
  // Empty or malformed account data still signs in, with no values.
  ReadAccountValues(values, DecodeHexText(answer.substr(normalisedName.size())));
  return true;
}

}  // namespace quelda
