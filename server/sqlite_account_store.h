/*
 * Declares the SQLite implementation of AccountStore; each override maps to SQL against the tables
 * of store_schema. Open is the only way to build one, so every store object has an open, migrated
 * database and owns its connection.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/account_store.h"

// The forward declaration keeps sqlite3.h out of this header.
struct sqlite3;

namespace quelda::server {

// The store in one SQLite file in WAL mode: the default, with nothing to set up. Several
// connections of one process may share the file (one writes, others read).
class SqliteAccountStore final : public AccountStore {
 public:
  // Returns null and fills error when the file cannot be opened or its schema cannot be prepared
  // or migrated; on success error is left as it was.
  static std::unique_ptr<SqliteAccountStore> Open(const std::filesystem::path& file,
                                                  std::string& error);
  ~SqliteAccountStore() override;
  SqliteAccountStore(const SqliteAccountStore&) = delete;
  SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

  bool Healthy() override;
  std::optional<AccountRecord> FindAccount(std::string_view name) override;
  bool CreateAccount(std::string_view name, std::string_view passwordHash, std::int64_t now,
                     std::string_view address = {}) override;
  int CountRegistrations(std::string_view address, std::int64_t since) override;
  bool SetReminderAddress(std::string_view name, std::string_view address) override;
  // quotaBytes defaults to INT64_MAX, so no quota applies unless the caller gives one.
  PutResult PutFiles(std::string_view name, const std::vector<FileChange>& changes,
                     std::int64_t now, std::string_view removePrefix = {},
                     std::int64_t quotaBytes = INT64_MAX) override;
  std::int64_t StoredBytes(std::string_view name) override;
  std::optional<StoredFile> GetFile(std::string_view name, std::string_view kind) override;
  std::vector<std::pair<std::string, StoredFile>> GetFiles(std::string_view name) override;
  bool PutResetToken(std::string_view tokenHash, std::string_view name,
                     std::int64_t expires) override;
  std::optional<std::string> ResetTokenOwner(std::string_view tokenHash, std::int64_t now) override;
  std::optional<std::string> UseResetToken(std::string_view tokenHash, std::int64_t now,
                                           std::string_view passwordHash) override;
  bool RecordResetRequest(std::string_view name, std::string_view address, std::int64_t now,
                          bool mailed) override;
  int CountResetRequestsFrom(std::string_view address, std::int64_t since) override;
  bool PurgeResetRequests(std::int64_t before) override;
  int CountResetMailsTo(std::string_view name, std::int64_t since) override;
  Failures GetFailures(std::string_view key) override;
  void AddFailure(std::string_view key, std::int64_t nowMs, std::int64_t memoryMs) override;
  void ClearFailures(std::string_view key) override;
  bool AddViewCounts(const std::vector<DayViewCounts>& batch) override;
  std::vector<DayViewCounts> GetViewCounts(std::string_view name, std::int64_t firstDay) override;
  bool PurgeViewCounts(std::int64_t day) override;
  bool QueueMail(std::string_view to, std::string_view subject, std::string_view body,
                 std::int64_t now) override;
  int DeliverMails(int limit, const std::function<bool(const QueuedMail&)>& send) override;

 private:
  // Only Open calls this, after the handle is open; from then on the store owns the handle and the
  // destructor closes it.
  explicit SqliteAccountStore(sqlite3* db) : db_(db) {}
  bool Execute(const char* sql);
  bool Migrate();

  sqlite3* db_;
  // Counts AddFailure calls on this object to space out purges of old sign-in failures.
  int failuresAdded_ = 0;
};

}  // namespace quelda::server
