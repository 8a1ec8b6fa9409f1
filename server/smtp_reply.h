#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelda::server {

// One reply of an SMTP server: its three-digit code and its text, the lines of a multi-line
// reply joined by "\n".
struct SmtpReply {
  int code = 0;
  std::string text;

  // 2 for success, 3 for "go on", 4 for a temporary and 5 for a permanent refusal.
  int Class() const { return code / 100; }
};

// Collects the lines of one reply: "250-first", "250-second", "250 last". Every line must carry
// the same code; anything else is a malformed reply.
class SmtpReplyReader {
 public:
  enum class State { kNeedMore, kComplete, kMalformed };

  // One line without its CR LF.
  State AddLine(std::string_view line);
  const SmtpReply& Reply() const { return reply_; }
  void Reset();

 private:
  SmtpReply reply_;
  std::size_t lines_ = 0;
};

}  // namespace quelda::server
