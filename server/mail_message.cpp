/*
 * Builds a plain-text mail from its parts. Each header value is cut to kMaxMailHeaderValueBytes
 * and has its control characters turned into spaces. The body's line ends become CR LF, and an
 * empty line separates the headers from the body.
 */
#include "server/mail_message.h"

#include "server/http_reply.h"
#include "server/server_limits.h"

namespace quelda::server {

std::string HeaderValue(std::string_view value) {
  std::string safe(value.substr(0, kMaxMailHeaderValueBytes));
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text in names and subjects survives.
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return safe;
}

std::string WithCrlfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // A CR LF pair gives one CR LF, not two. For example, "a\r\nb", "a\nb" and "a\rb" all become
      // "a\r\nb".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  // An empty body becomes a single CR LF.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

std::string ComposeMail(const MailHeaders& headers, std::string_view body) {
  std::string mail;
  const auto line = [&mail](std::string_view name, std::string_view value) {
    mail.append(name).append(": ").append(HeaderValue(value)).append("\r\n");
  };
  line("From", headers.from);
  line("To", headers.to);
  line("Subject", headers.subject);
  line("Date", HttpDate(headers.date));
  line("Message-ID", "<" + headers.messageId + ">");
  line("MIME-Version", "1.0");
  line("Content-Type", "text/plain; charset=utf-8");
  line("Content-Transfer-Encoding", "8bit");
  mail += "\r\n";
  mail += WithCrlfLineEnds(body);
  return mail;
}

}  // namespace quelda::server
