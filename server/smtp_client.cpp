/*
 * Sends one prepared message through an SMTP relay with libcurl and sorts the outcome into sent,
 * temporary failure or permanent failure. SendBySmtp refuses envelope addresses holding blanks,
 * controls or angle brackets, reads the relay password from a file, builds an smtp URL whose path
 * is the greeting name, streams the message through a read callback and bounds each protocol step
 * with timeouts. An optional atomic flag, polled by the progress callback, aborts a transfer in
 * progress. libcurl's global setup runs once per process.
 */
#include "server/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

#include "server/server_limits.h"

namespace quelda::server {
namespace {

using Status = SmtpResult::Status;

// An envelope address we put between angle brackets: no blanks, controls or brackets, which
// would let a user's address add a command of its own.
bool IsSafeEnvelopeAddress(std::string_view address) {
  // Empty addresses and those over kMaxEmailLength (254) are refused.
  if (address.empty() || address.size() > kMaxEmailLength) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Covers space, CR, LF and every other control byte; bytes from 0x80 upward pass.
    return byte <= 0x20 || byte == 0x7f || c == '<' || c == '>';
  });
}

// The name we greet with, as the path of the relay's address (brackets of an address literal
// percent-encoded).
std::string HelloPathOf(const std::string& name) {
  const bool hostChars =
      !name.empty() && name.size() <= 253 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
      });
  // Empty names, names over 253 characters and names with any other character, such as an IPv6
  // literal's colons, greet as "localhost".
  if (!hostChars) return "localhost";
  const bool ipv4 = std::all_of(name.begin(), name.end(),
                                [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  return ipv4 ? "%5B" + name + "%5D" : name;
}

bool IsLoopback(const std::string& host) {
  // Only "localhost", any address starting "127." and "::1" count as loopback.
  return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1";
}

std::string RelayUrl(const SmtpSettings& settings) {
  const bool ipv6 = settings.host.find(':') != std::string::npos;
  const std::string host = ipv6 ? "[" + settings.host + "]" : settings.host;
  return "smtp://" + host + ":" + std::to_string(settings.port) + "/" +
         HelloPathOf(settings.helloName);
}

// The first line of the password file, without its line end.
std::optional<std::string> ReadPassword(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string password;
  // A missing or empty file gives no password; a CR left by a CRLF line end is dropped.
  if (!in || !std::getline(in, password)) return std::nullopt;
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

struct Body {
  std::string_view text;
  std::size_t sent = 0;
};

std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
  Body& body = *static_cast<Body*>(user);
  // libcurl calls this repeatedly; a 10000-byte message read into 4096-byte buffers goes out as
  // 4096, 4096, 1808, then 0, which ends the data.
  const std::size_t length = std::min(size * count, body.text.size() - body.sent);
  std::copy_n(body.text.data() + body.sent, length, buffer);
  body.sent += length;
  return length;
}

int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(user);
  // A non-zero return aborts the transfer; a null flag never cancels.
  return cancelled && cancelled->load() ? 1 : 0;
}

// Whether trying again later cannot help: the relay said no for good (5xx, a refused login), or
// it cannot keep the mail private (no STARTTLS where it is required).
bool IsPermanent(CURLcode code, long lastReply) {
  // Everything else, timeouts and cancellation included, is temporary.
  return (lastReply >= 500 && lastReply < 600) || code == CURLE_LOGIN_DENIED ||
         code == CURLE_USE_SSL_FAILED;
}

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

SmtpResult SendBySmtp(const SmtpSettings& settings, const MailEnvelope& mail,
                      const std::atomic<bool>* cancelled) {
  // Refused before any connection, and as permanent because trying again cannot change the
  // address.
  if (!IsSafeEnvelopeAddress(mail.from) || !IsSafeEnvelopeAddress(mail.to))
    return {Status::kPermanentFailure, "an envelope address with blanks, controls or brackets"};
  std::string password;
  if (!settings.user.empty()) {
    std::optional<std::string> read = ReadPassword(settings.passwordFile);
    // Temporary, so the mail can be retried once the file is readable.
    if (!read) return {Status::kTemporaryFailure, "cannot read the relay's password file"};
    password = std::move(*read);
  }
  InitialiseCurlOnce();
  CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return {Status::kTemporaryFailure, "cannot start the mail transfer"};
  CURL* handle = curl.get();
  const std::string url = RelayUrl(settings);
  const std::string from = "<" + mail.from + ">";
  CurlList recipients(curl_slist_append(nullptr, ("<" + mail.to + ">").c_str()),
                      &curl_slist_free_all);
  Body body{mail.message};
  const long stepMs = static_cast<long>(settings.stepTimeout.count());
  // Rounded up to whole seconds, at least one: 2500 ms gives 3 s and 0 ms gives 1 s, since two of
  // the limits below take seconds.
  const long stepSeconds = std::max(1L, (stepMs + 999) / 1000);

  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // Mail and the password travel encrypted, except to a relay on this machine.
  curl_easy_setopt(handle, CURLOPT_USE_SSL,
                   IsLoopback(settings.host) ? CURLUSESSL_TRY : CURLUSESSL_ALL);
  if (!settings.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, settings.caFile.c_str());
  if (!settings.user.empty()) {
    curl_easy_setopt(handle, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
  }
  curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
  // The upload sends exactly the declared size, read from Body through ReadBody.
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadBody);
  curl_easy_setopt(handle, CURLOPT_READDATA, &body);
  curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.text.size()));
  // Each step gets the settings' time: connecting, every reply, and the data while it stalls.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, stepMs);
  curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, stepSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Fewer than 1 byte a second for stepSeconds aborts a stalled transfer.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stepSeconds);
  // Keeps libcurl from using signals for its timeouts, which a threaded server cannot allow.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Progress reporting must be on, or CheckCancelled is never called.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, cancelled);

  const CURLcode code = curl_easy_perform(handle);
  if (code == CURLE_OK) return {Status::kSent, {}};
  long lastReply = 0;
  // Stays 0 when the relay never replied, for instance when connecting failed.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &lastReply);
  std::string detail = curl_easy_strerror(code);
  if (lastReply != 0) detail += " (last reply " + std::to_string(lastReply) + ")";
  return {IsPermanent(code, lastReply) ? Status::kPermanentFailure : Status::kTemporaryFailure,
          std::move(detail)};
}

}  // namespace quelda::server
