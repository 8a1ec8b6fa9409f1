#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelda::server {

// What goes into the header lines of a mail. Names and addresses may come from users, so every
// value passes through HeaderValue when the message is composed.
struct MailHeaders {
  std::string from;
  std::string to;
  std::string subject;
  std::int64_t date = 0;  // Unix seconds
  std::string messageId;  // without the angle brackets
};

// A header value that stays on its one line: CR, LF and every other control character become
// spaces, so no value can start a header line of its own or end the header block early; values
// longer than a header line may be are cut.
std::string HeaderValue(std::string_view value);

// The text with every line end (CR LF, a lone LF or a lone CR) made CR LF, ending with CR LF.
std::string WithCrlfLineEnds(std::string_view text);

// The whole message: header lines, an empty line and the body, all lines ending in CR LF.
std::string ComposeMail(const MailHeaders& headers, std::string_view body);

}  // namespace quelda::server
