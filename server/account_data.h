#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quelda::server {

// Ids of the account values that sign-in and registration answers carry.
inline constexpr std::int32_t kReminderAddressValue = 1750;  // read by the program itself
inline constexpr std::int32_t kAccountNameValue = 1751;
inline constexpr std::int32_t kMemberSinceValue = 1752;   // "2024-05-01"
inline constexpr std::int32_t kPersonalPageValue = 1753;  // the "?info=" address
inline constexpr std::int32_t kCardDeployedValue = 1754;  // "1" once a card is on the server
inline constexpr std::int32_t kEndRecordValue = 1488;
inline constexpr std::size_t kMaxAccountValueBytes = 4096;

using AccountValues = std::vector<std::pair<std::int32_t, std::string>>;

// The account data as the program reads it: a record count (the end record included), then
// (id, length, bytes) records of little-endian 32-bit integers, ending with record 1488, all
// written as upper-case hexadecimal. Values longer than 4096 bytes are cut.
std::string EncodeAccountData(const AccountValues& values);

}  // namespace quelda::server
