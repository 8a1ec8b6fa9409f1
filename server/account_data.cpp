/*
 * Builds the account data as raw bytes, then turns them into upper-case hexadecimal, high nibble
 * first. The count field is one more than the number of values because it includes the end record,
 * which is id 1488 with length 0. For example, one value gives a count of 2.
 */
#include "server/account_data.h"

#include <algorithm>

#include "base/byte_order.h"

namespace quelda::server {
namespace {

void AppendRecord(std::string& out, std::int32_t id, const std::string& value) {
  // The length field and the copied bytes share this cap, so a 5000-byte value records 4096.
  const std::size_t length = std::min(value.size(), kMaxAccountValueBytes);
  AppendI32(out, id);
  AppendI32(out, static_cast<std::int32_t>(length));
  out.append(value, 0, length);
}

}  // namespace

std::string EncodeAccountData(const AccountValues& values) {
  std::string bytes;
  AppendI32(bytes, static_cast<std::int32_t>(values.size() + 1));
  for (const auto& [id, value] : values) AppendRecord(bytes, id, value);
  AppendRecord(bytes, kEndRecordValue, "");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

}  // namespace quelda::server
