#pragma once

#include <memory>
#include <string>

#include "server/account_store.h"
#include "server/pg_connection.h"

namespace quelda::server {

// The store in PostgreSQL, shared by any number of replicas. Uploads announce the account's name
// on the change channel in their own transaction, so other replicas hear of it once it is
// committed; the mail queue is taken with FOR UPDATE SKIP LOCKED, so each mail goes out through
// one replica.
class PostgresAccountStore final : public AccountStore {
 public:
  // Connects and brings the schema up to date (replicas starting together take turns).
  static std::unique_ptr<PostgresAccountStore> Open(const std::string& location,
                                                    std::string& error);

  bool Healthy() override;
  void SetChangeSource(std::string source) override { changeSource_ = std::move(source); }
  std::optional<AccountRecord> FindAccount(std::string_view name) override;
  bool CreateAccount(std::string_view name, std::string_view passwordHash, std::int64_t now,
                     std::string_view address = {}) override;
  int CountRegistrations(std::string_view address, std::int64_t since) override;
  bool SetReminderAddress(std::string_view name, std::string_view address) override;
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
  explicit PostgresAccountStore(std::unique_ptr<PgConnection> connection)
      : db_(std::move(connection)) {}
  bool Migrate(std::string& error);
  int CountOf(const char* sql, std::string_view text, std::int64_t since);

  std::unique_ptr<PgConnection> db_;
  int failuresAdded_ = 0;
  std::string changeSource_;
};

}  // namespace quelda::server
