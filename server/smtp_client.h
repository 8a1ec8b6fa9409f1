#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "server/server_limits.h"

namespace quelda::server {

// Where and how mails are handed over: a relay that takes mail without authentication, usually
// the local mail transfer agent on localhost:25.
struct SmtpSettings {
  std::string host = "localhost";
  std::uint16_t port = 25;
  // The name we greet with; a host name or an IPv4 address. Anything else greets as "localhost".
  std::string helloName = "localhost";
  std::chrono::milliseconds stepTimeout = kSmtpStepTimeout;
};

// One mail: the envelope addresses and the composed message (ComposeMail).
struct MailEnvelope {
  std::string from;
  std::string to;
  std::string message;
};

struct SmtpResult {
  enum class Status { kSent, kTemporaryFailure, kPermanentFailure };
  Status status = Status::kTemporaryFailure;
  std::string detail;  // what went wrong, for the log

  explicit operator bool() const { return status == Status::kSent; }
};

// Hands one mail to the relay: EHLO (HELO when EHLO is refused), MAIL FROM, RCPT TO, DATA with the
// message dot-stuffed, QUIT. Every step has the settings' timeout. A 5xx reply is a permanent
// failure; a 4xx reply, a broken connection, a malformed reply or a timeout a temporary one.
// Setting `cancelled` ends the dialogue within a fraction of a second (a temporary failure).
SmtpResult SendBySmtp(const SmtpSettings& settings, const MailEnvelope& mail,
                      const std::atomic<bool>* cancelled = nullptr);

}  // namespace quelda::server
