#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quelda::server {

// Outgoing mail as .eml files in a folder, for a mail transfer agent (or a person) to pick up.
// Addresses must have passed LooksLikeMailAddress, so they cannot inject header lines.
class Outbox {
 public:
  Outbox(std::filesystem::path folder, std::string senderAddress);

  // Writes the message under a temporary name and renames it, so a reader never sees half a
  // file. False when the folder cannot be written.
  bool Send(std::string_view to, std::string_view subject, std::string_view body) const;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string sender_;
};

}  // namespace quelda::server
