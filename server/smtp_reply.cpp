#include "server/smtp_reply.h"

#include "server/server_limits.h"

namespace quelda::server {
namespace {

// The code of a reply line, 0 when the line does not start with one (200 to 599).
int CodeOf(std::string_view line) {
  if (line.size() < 3) return 0;
  if (line[0] < '2' || line[0] > '5' || line[1] < '0' || line[1] > '9' || line[2] < '0' ||
      line[2] > '9')
    return 0;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

SmtpReplyReader::State SmtpReplyReader::AddLine(std::string_view line) {
  const int code = CodeOf(line);
  if (code == 0 || (lines_ > 0 && code != reply_.code) || ++lines_ > kMaxSmtpReplyLines)
    return State::kMalformed;
  // A bare code ends the reply as a space does.
  const char separator = line.size() > 3 ? line[3] : ' ';
  if (separator != ' ' && separator != '-') return State::kMalformed;
  reply_.code = code;
  if (lines_ > 1) reply_.text += '\n';
  if (line.size() > 4) reply_.text.append(line.substr(4));
  return separator == ' ' ? State::kComplete : State::kNeedMore;
}

void SmtpReplyReader::Reset() {
  reply_ = {};
  lines_ = 0;
}

}  // namespace quelda::server
