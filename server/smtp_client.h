#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "server/server_limits.h"

namespace quelda::server {

// Where and how mails are handed over: the local mail transfer agent on localhost:25, or a mail
// provider's relay with a login.
struct SmtpSettings {
  std::string host = "localhost";
  std::uint16_t port = 25;
  // The name we greet with; a host name or an IPv4 address. Anything else greets as "localhost".
  std::string helloName = "localhost";
  std::chrono::milliseconds stepTimeout = kSmtpStepTimeout;
  // A login (AUTH): the user and a file whose first line is the password, read for each mail so
  // that it never appears on a command line. No user: no login.
  std::string user;
  std::filesystem::path passwordFile;
  // The certificates the relay's must lead to, instead of the system's (a private relay).
  std::filesystem::path caFile;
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

// Hands one mail to the relay through libcurl: EHLO (HELO when EHLO is refused), STARTTLS (required
// unless the relay is on this machine, where it is used when offered), AUTH when a user is set,
// MAIL FROM, RCPT TO, DATA with the message dot-stuffed, QUIT. Every step has the settings'
// timeout (replies and stalls in whole seconds). A 5xx reply, a refused login or a relay without
// STARTTLS is a permanent failure; a 4xx reply, a broken connection or a timeout a temporary one.
// Setting `cancelled` ends the dialogue within a fraction of a second (a temporary failure).
SmtpResult SendBySmtp(const SmtpSettings& settings, const MailEnvelope& mail,
                      const std::atomic<bool>* cancelled = nullptr);

}  // namespace quelda::server
