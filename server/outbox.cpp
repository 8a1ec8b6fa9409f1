#include "server/outbox.h"

#include <ctime>
#include <fstream>

#include "server/http_reply.h"

namespace quelda::server {

Outbox::Outbox(std::filesystem::path folder, std::string senderAddress)
    : folder_(std::move(folder)), sender_(std::move(senderAddress)) {}

bool Outbox::Send(std::string_view to, std::string_view subject, std::string_view body) const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::string id = RandomHex(12);
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  const std::filesystem::path partial = folder_ / (id + ".tmp");
  const std::filesystem::path final = folder_ / (std::to_string(now) + "-" + id + ".eml");
  {
    std::ofstream out(partial, std::ios::binary);
    out << "From: " << sender_ << "\r\n"
        << "To: " << to << "\r\n"
        << "Subject: " << subject << "\r\n"
        << "Date: " << HttpDate(now) << "\r\n"
        << "Message-ID: <" << id << "@" << sender_.substr(sender_.find('@') + 1) << ">\r\n"
        << "MIME-Version: 1.0\r\n"
        << "Content-Type: text/plain; charset=utf-8\r\n"
        << "Content-Transfer-Encoding: 8bit\r\n\r\n"
        << body;
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, final, error);
  return !error;
}

}  // namespace quelda::server
