#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/mail_relay.h"

namespace quelda::server {

// Outgoing mail as .eml files in a folder. Without a relay the files wait there for a mail
// transfer agent (or a person) to pick them up; with one, each file is the record of a mail the
// relay sends in the background (see MailRelay for how the record is marked).
class Outbox {
 public:
  Outbox(std::filesystem::path folder, std::string senderAddress,
         std::unique_ptr<MailRelay> relay = nullptr);

  // Writes the message under a temporary name and renames it, so a reader never sees half a
  // file, then hands it to the relay, if any. False when the folder cannot be written. Never
  // waits for the network.
  bool Send(std::string_view to, std::string_view subject, std::string_view body);

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string sender_;
  std::unique_ptr<MailRelay> relay_;
};

}  // namespace quelda::server
