// The program's reading of the service server's answers, from arbitrary bytes: the first line is
// the account name signed in with, the rest the answer. Whatever a broken or hostile server sends,
// the reading stays within the answer, keeps an answer without the success marker from touching
// the account values, and stores no value longer than a stored text. The same bytes, cut into
// account values and written as the server writes an account answer, must read back as written.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/trim.h"
#include "document/account_values.h"
#include "document/card_document.h"
#include "online/account_answer.h"
#include "server/account_data.h"
#include "text/credential.h"

namespace {

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// An account value the program held before the answer came.
constexpr std::int32_t kEarlierValueId = 1606;
constexpr std::string_view kEarlierValue = "kept";

char UpperHexDigit(int value) { return "0123456789ABCDEF"[value & 15]; }

// Hexadecimal text decodes pair by pair: re-encoded, the bytes give the text's pairs back.
void CheckHexText(std::string_view hex) {
  bool valid = false;
  const std::vector<std::uint8_t> bytes = quelda::DecodeHexText(hex, &valid);
  if (!valid) {
    Check(bytes.empty());
    return;
  }
  const std::string_view pairs = quelda::RightTrim(hex);
  Check(bytes.size() == pairs.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Check(UpperHexDigit(bytes[i] >> 4) == std::toupper(static_cast<unsigned char>(pairs[2 * i])));
    Check(UpperHexDigit(bytes[i]) == std::toupper(static_cast<unsigned char>(pairs[2 * i + 1])));
  }
}

void CheckAnswer(std::string_view answer, const std::string& name) {
  quelda::AccountValues info;
  info.Set(kEarlierValueId, kEarlierValue);
  const bool signedIn = quelda::ReadAccountAnswer(info, answer, name);
  Check(signedIn == quelda::HasSuccessMarker(answer, name));
  Check(!signedIn || !name.empty());
  if (!signedIn) {
    Check(info.Items().size() == 1 && info.Get(kEarlierValueId) == kEarlierValue);
    return;
  }
  for (const quelda::InfoItem& item : info.Items())
    Check(item.text.size() <= static_cast<std::size_t>(quelda::kMaxAccountValueLength));
}

// The bytes cut at each zero byte into up to eight values, with ids counted from the first the
// server writes, sent as the server's account answer for the name.
void CheckServerAnswerReadsBack(std::string_view bytes, const std::string& name) {
  if (name.empty()) return;
  quelda::server::AccountValues values;
  std::int32_t id = quelda::server::kReminderAddressValue;
  for (std::size_t start = 0; start <= bytes.size() && values.size() < 8;) {
    const auto end = std::min(bytes.find('\0', start), bytes.size());
    values.emplace_back(id++, std::string(bytes.substr(start, end - start)));
    start = end + 1;
  }
  const std::string answer = name + quelda::server::EncodeAccountData(values);
  Check(!quelda::IsRefusal(answer));
  quelda::AccountValues info;
  Check(quelda::ReadAccountAnswer(info, answer, name));
  // The end record is kept as an empty value.
  Check(info.Items().size() == values.size() + 1);
  for (const auto& [valueId, value] : values) {
    const std::string_view sent =
        std::string_view(value).substr(0, quelda::server::kMaxAccountValueBytes);
    Check(info.Get(valueId) == quelda::StoredText(sent));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::string name = quelda::NormaliseUserName(input.substr(0, lineEnd));
  const std::string_view answer = input.substr(std::min(lineEnd + 1, input.size()));
  CheckAnswer(answer, name);
  CheckHexText(answer);
  CheckServerAnswerReadsBack(answer, name);
  return 0;
}
