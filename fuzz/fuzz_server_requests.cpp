// What the service server reads from a request, from arbitrary bytes: the query string, the reset
// form's body, the client a balancer names, the route the request takes, and the account data
// written back from values the request carried. Each parser must stay within its input and keep
// its promises; the account data must read back as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/account_data.h"
#include "server/forwarded_address.h"
#include "server/query.h"
#include "server/request_handler.h"
#include "server/request_routes.h"
#include "server/reset_pages.h"
#include "server/server_limits.h"
#include "text/credential.h"

namespace {

using quelda::server::AccountValues;
using quelda::server::Query;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckQuery(std::string_view raw) {
  const Query query = Query::Parse(raw);
  Check(query.Key().size() + query.KeyValue().size() <= raw.size());
  // What the server writes into its own links reads back as it was.
  const std::string again = quelda::server::PercentEncode(query.Key()) + "=" +
                            quelda::server::PercentEncode(query.KeyValue());
  const Query reread = Query::Parse(again);
  Check(reread.Key() == query.Key() && reread.KeyValue() == query.KeyValue());
  Check(quelda::server::PercentDecode(quelda::server::PercentEncode(raw)) == raw);
}

void CheckResetForm(std::string_view body) {
  const quelda::server::ResetForm form = quelda::server::ReadResetForm(body);
  Check(form.error.empty() != form.password.empty());
  if (form.error.empty()) {
    Check(form.password.size() >= quelda::server::kMinPasswordLength &&
          form.password.size() <= quelda::server::kMaxPasswordLength);
  }
}

void CheckRoute(std::string_view raw) {
  const auto question = raw.find('?');
  const std::string_view path = raw.substr(0, question);
  const Query query =
      Query::Parse(question == std::string_view::npos ? "" : raw.substr(question + 1));
  using Method = quelda::server::Request::Method;
  for (Method method : {Method::kGet, Method::kHead, Method::kPost}) {
    const quelda::server::Route& route = quelda::server::FindRoute(method, path, query.Key());
    Check(route.bodyLimit >= quelda::server::kMaxSmallBodyBytes);
    const bool answeredInPlace = route.lane == quelda::server::Lane::kImage ||
                                 route.lane == quelda::server::Lane::kMapRedirect;
    Check((route.handler == nullptr) == answeredInPlace);
  }
  // Whatever the name, a name the server accepts is one it would write back unchanged.
  const std::string name = quelda::NormaliseUserName(query.KeyValue());
  if (quelda::server::IsValidAccountName(name)) Check(quelda::NormaliseUserName(name) == name);
}

std::uint32_t ReadNumber(std::string_view hex, std::size_t& at) {
  std::uint32_t value = 0;
  for (int byte = 0; byte < 4; ++byte) {
    value |= static_cast<std::uint32_t>(std::stoul(std::string(hex.substr(at, 2)), nullptr, 16))
             << (8 * byte);
    at += 2;
  }
  return value;
}

// Values cut from the input at each zero byte, with ids counted from the account name's.
void CheckAccountData(std::string_view bytes) {
  AccountValues values;
  std::int32_t id = quelda::server::kReminderAddressValue;
  for (std::size_t start = 0; start <= bytes.size() && values.size() < 8;) {
    const auto end = std::min(bytes.find('\0', start), bytes.size());
    values.emplace_back(id++, std::string(bytes.substr(start, end - start)));
    start = end + 1;
  }
  const std::string hex = quelda::server::EncodeAccountData(values);
  Check(hex.find_first_not_of("0123456789ABCDEF") == std::string::npos);
  std::size_t at = 0;
  Check(ReadNumber(hex, at) == values.size() + 1);
  for (const auto& [valueId, value] : values) {
    Check(ReadNumber(hex, at) == static_cast<std::uint32_t>(valueId));
    const std::uint32_t length = ReadNumber(hex, at);
    Check(length == std::min(value.size(), quelda::server::kMaxAccountValueBytes));
    for (std::uint32_t i = 0; i < length; ++i, at += 2) {
      const auto byte = std::stoul(hex.substr(at, 2), nullptr, 16);
      Check(static_cast<char>(byte) == value[i]);
    }
  }
  Check(ReadNumber(hex, at) == static_cast<std::uint32_t>(quelda::server::kEndRecordValue));
  Check(ReadNumber(hex, at) == 0 && at == hex.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckQuery(input);
  CheckResetForm(input);
  CheckRoute(input);
  if (const auto client = quelda::server::ForwardedClient(input)) {
    Check(quelda::server::ForwardedClient(client->to_string()) == client);
  }
  CheckAccountData(input);
  return 0;
}
