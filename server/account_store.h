#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace quelda::server {

struct AccountRecord {
  std::string name;  // normalised
  std::string passwordHash;
  std::string reminderAddress;  // Windows-1252, empty when none
  std::int64_t created = 0;
};

// One stored file of an account (a picture or a description) with the time it arrived.
struct StoredFile {
  std::string bytes;
  std::int64_t time = 0;
};

// What an account has uploaded, by kind. Highlight images are "hl1" to "hl18".
namespace file_kind {
inline constexpr std::string_view kCardImage = "card";
inline constexpr std::string_view kCardIcon = "icon";
inline constexpr std::string_view kCardDescription = "info";
inline constexpr std::string_view kBannerImage = "banner";
inline constexpr std::string_view kBannerDescription = "bannerinfo";
inline constexpr std::string_view kTemplateImage = "tpimage";
inline constexpr std::string_view kTemplateDescription = "tpinfo";
std::string Highlight(int slot);
}  // namespace file_kind

// Accounts and their files in one SQLite database in WAL mode. Every change is one transaction
// committed before the caller answers, so a crash right after an answer loses nothing.
// Not thread-safe: one thread owns the store.
class AccountStore {
 public:
  static std::unique_ptr<AccountStore> Open(const std::filesystem::path& file, std::string& error);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  std::optional<AccountRecord> FindAccount(std::string_view name);
  // False when the name is taken or the write failed. The registration is recorded for `address`.
  bool CreateAccount(std::string_view name, std::string_view passwordHash, std::int64_t now,
                     std::string_view address = {});
  // Accounts created from an address since a time.
  int CountRegistrations(std::string_view address, std::int64_t since);
  bool SetPasswordHash(std::string_view name, std::string_view passwordHash);
  bool SetReminderAddress(std::string_view name, std::string_view address);

  // Stores files of one account in one transaction; a file with empty bytes is removed.
  // `removePrefix`, when given, also removes every file whose kind starts with it.
  struct FileChange {
    std::string kind;
    std::string bytes;
  };
  // Nothing is changed when the account's files would then take more than `quotaBytes`.
  enum class PutResult { kStored, kOverQuota, kFailed };
  PutResult PutFiles(std::string_view name, const std::vector<FileChange>& changes,
                     std::int64_t now, std::string_view removePrefix = {},
                     std::int64_t quotaBytes = INT64_MAX);
  // The bytes of all files of an account.
  std::int64_t StoredBytes(std::string_view name);
  std::optional<StoredFile> GetFile(std::string_view name, std::string_view kind);
  // Every file of an account, with its kind.
  std::vector<std::pair<std::string, StoredFile>> GetFiles(std::string_view name);

  // One-time password links, kept as a hash of the token; a new link replaces the account's
  // pending one.
  bool PutResetToken(std::string_view tokenHash, std::string_view name, std::int64_t expires);
  // Requests for a password mail: who asked for which name, and whether a mail went out.
  bool RecordResetRequest(std::string_view name, std::string_view address, std::int64_t now,
                          bool mailed);
  int CountResetRequestsFrom(std::string_view address, std::int64_t since);
  int CountResetMailsTo(std::string_view name, std::int64_t since);
  std::optional<std::string> ResetTokenOwner(std::string_view tokenHash, std::int64_t now);
  void RemoveResetTokens(std::string_view name);

 private:
  explicit AccountStore(sqlite3* db) : db_(db) {}
  bool Execute(const char* sql);

  sqlite3* db_;
};

}  // namespace quelda::server
