#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

class AccountValues;

// The refusal code: the server's whole answer when it refuses a name or a password.
inline constexpr const char* kRefusalCode = "1653";
// The end record of the account data.
inline constexpr std::int32_t kAccountDataEndId = 1488;
// The longest account value.
inline constexpr std::int32_t kMaxAccountValueLength = 4096;

// The success marker: the answer starts with the account name. The first L characters of the
// answer, normalised like a user name, equal the normalised name of length L. An empty name is
// never confirmed, and the refusal code never confirms a name, even one that it begins with.
bool HasSuccessMarker(std::string_view answer, std::string_view normalisedName);

// Whether the trimmed answer is the refusal code.
bool IsRefusal(std::string_view answer);
// Whether the trimmed answer is the server's refusal of a name longer than any account's.
bool IsNameTooLong(std::string_view answer);

// Hexadecimal text to bytes: pairs from the start, digits in either case, a last single digit
// ignored, blanks and line breaks at the end ignored. Nothing when another character stands in
// a pair (such data carries no values).
std::vector<std::uint8_t> DecodeHexText(std::string_view hex, bool* valid = nullptr);

// Fills the account values from account data: a count (skipped), then records of id, length and
// value bytes, ending with record 1488. The values are cleared first; a record that does not fit
// in the data or has a length outside 0..4096 ends the reading, keeping what was read before.
void ReadAccountValues(AccountValues& values, const std::vector<std::uint8_t>& data);

// A sign-in or registration answer for the normalised name: when it carries the success marker,
// the account data after the name fills the account values and the result is true.
bool ReadAccountAnswer(AccountValues& values, std::string_view answer,
                       std::string_view normalisedName);

}  // namespace quelda
