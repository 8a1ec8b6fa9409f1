/*
 * Writes each outgoing mail as a file in a folder and, when a relay is set, queues that file with
 * the message for sending.
 */
#include "server/outbox.h"

#include <ctime>
#include <fstream>

#include "server/http_reply.h"
#include "server/mail_message.h"

namespace quelda::server {

Outbox::Outbox(std::filesystem::path folder, std::string senderAddress,
               std::unique_ptr<MailRelay> relay)
    : folder_(std::move(folder)), sender_(std::move(senderAddress)), relay_(std::move(relay)) {}

bool Outbox::Send(std::string_view to, std::string_view subject, std::string_view body) {
  std::error_code error;
  // A failure here is not checked: an unwritable folder shows up as the failed flush below.
  std::filesystem::create_directories(folder_, error);
  const std::string id = RandomHex(12);
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  const std::filesystem::path partial = folder_ / (id + ".tmp");
  // The name leads with the Unix time, so a listing by name roughly follows sending order.
  const std::filesystem::path final = folder_ / (std::to_string(now) + "-" + id + ".eml");
  // Without an '@', npos + 1 wraps to 0 and the whole address serves as the domain.
  const std::string domain = sender_.substr(sender_.find('@') + 1);
  const std::string message =
      ComposeMail({sender_, std::string(to), std::string(subject), now, id + "@" + domain}, body);
  {
    std::ofstream out(partial, std::ios::binary);
    out << message;
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, final, error);
  if (error) return false;
  if (relay_) relay_->Queue(final, {sender_, std::string(to), message});
  return true;
}

}  // namespace quelda::server
