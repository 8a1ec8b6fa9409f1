/*
 * Implements the account store on PostgreSQL through one PgConnection. Open connects and migrates
 * the schema; after that, each method is one statement or one transaction. Writes that span
 * several statements run in a PgTransaction, so any early return rolls them back. Replicas share
 * the database, and an advisory lock, row locks and SKIP LOCKED keep them from interfering.
 * PutFiles announces each change on the change channel, prefixed with this server's changeSource_.
 */
#include "server/postgres_account_store.h"

#include "server/store_schema.h"

namespace quelda::server {
namespace {

using store_schema::kRecordLifetimeSeconds;

// Held while the schema is brought up to date, so replicas starting together migrate in turn.
constexpr std::int64_t kMigrationLock = 0x51554C44;  // "QULD"

}  // namespace

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::Open(const std::string& location,
                                                                 std::string& error) {
  std::unique_ptr<PgConnection> connection = PgConnection::Open(location, error);
  if (!connection) return nullptr;
  std::unique_ptr<PostgresAccountStore> store(new PostgresAccountStore(std::move(connection)));
  // A StoreUnavailable thrown while migrating becomes an error message and a null store, the same
  // result as any other failure here.
  try {
    if (!store->Migrate(error)) return nullptr;
  } catch (const StoreUnavailable& lost) {
    error = lost.what();
    return nullptr;
  }
  return store;
}

bool PostgresAccountStore::Migrate(std::string& error) {
  PgTransaction transaction(*db_);
  // The advisory lock is transaction-scoped, so COMMIT releases it, as does the rollback when this
  // function returns early.
  if (!transaction.Active() ||
      !db_->Run("SELECT pg_advisory_xact_lock($1)", {kMigrationLock}).Ok() ||
      !db_->Execute(store_schema::kVersionTable)) {
    error = "cannot prepare the database";
    return false;
  }
  // COALESCE turns an empty version table into 0, so a fresh database runs every migration.
  const PgRows current = db_->Run("SELECT COALESCE(MAX(version), 0)::bigint FROM schema_version");
  if (current.Count() != 1) {
    error = "cannot read the schema version";
    return false;
  }
  const auto& migrations = store_schema::kPostgresMigrations;
  const std::int64_t version = current.Number(0, 0);
  // Version N means the first N migrations are applied; a version above the list's size cannot be
  // handled here.
  if (version > static_cast<std::int64_t>(migrations.size())) {
    error = "the database was written by a newer server (schema version " +
            std::to_string(version) + ")";
    return false;
  }
  // E.g. version 2 with 5 migrations applies migrations[2] to [4] and records versions 3, 4 and 5,
  // all in this one transaction.
  for (auto next = static_cast<std::size_t>(version); next < migrations.size(); ++next) {
    if (!db_->Execute(migrations[next]) ||
        !db_->Run("INSERT INTO schema_version (version) VALUES ($1)",
                  {static_cast<std::int64_t>(next + 1)})
             .Ok()) {
      error = "cannot migrate the database to schema version " + std::to_string(next + 1);
      return false;
    }
  }
  if (!transaction.Commit()) {
    error = "cannot commit the schema";
    return false;
  }
  return true;
}

bool PostgresAccountStore::Healthy() {
  try {
    // A failed or unreachable query reads as unhealthy.
    return db_->Run("SELECT 1::bigint").Count() == 1;
  } catch (const StoreUnavailable&) {
    return false;
  }
}

std::optional<AccountRecord> PostgresAccountStore::FindAccount(std::string_view name) {
  const PgRows rows = db_->Run(
      "SELECT name, password_hash, reminder, created FROM accounts WHERE name = $1", {name});
  // Zero rows and a failed query both give no account, since Count is 0 for a failed result.
  if (rows.Count() != 1) return std::nullopt;
  return AccountRecord{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Number(0, 3)};
}

bool PostgresAccountStore::CreateAccount(std::string_view name, std::string_view passwordHash,
                                         std::int64_t now, std::string_view address) {
  PgTransaction transaction(*db_);
  if (!transaction.Active()) return false;
  // ON CONFLICT DO NOTHING makes a taken name change 0 rows, reported below as false instead of an
  // error.
  const PgRows insert = db_->Run(
      "INSERT INTO accounts (name, password_hash, created) VALUES ($1, $2, $3) "
      "ON CONFLICT (name) DO NOTHING",
      {name, passwordHash, now});
  if (!insert.Ok() || insert.Changed() != 1) return false;
  // Registrations older than kRecordLifetimeSeconds are pruned at each sign-up, in the same
  // transaction, before this one is recorded.
  return db_->Run("DELETE FROM registrations WHERE time < $1", {now - kRecordLifetimeSeconds})
             .Ok() &&
         db_->Run("INSERT INTO registrations (address, time) VALUES ($1, $2)", {address, now})
             .Ok() &&
         transaction.Commit();
}

int PostgresAccountStore::CountOf(const char* sql, std::string_view text, std::int64_t since) {
  const PgRows rows = db_->Run(sql, {text, since});
  // A failed query counts as 0.
  return rows.Count() == 1 ? static_cast<int>(rows.Number(0, 0)) : 0;
}

int PostgresAccountStore::CountRegistrations(std::string_view address, std::int64_t since) {
  return CountOf("SELECT COUNT(*) FROM registrations WHERE address = $1 AND time >= $2", address,
                 since);
}

bool PostgresAccountStore::SetReminderAddress(std::string_view name, std::string_view address) {
  // Changed is 1 only when the name exists; a failed update also reads as 0.
  return db_->Run("UPDATE accounts SET reminder = $1 WHERE name = $2", {address, name}).Changed() ==
         1;
}

AccountStore::PutResult PostgresAccountStore::PutFiles(std::string_view name,
                                                       const std::vector<FileChange>& changes,
                                                       std::int64_t now,
                                                       std::string_view removePrefix,
                                                       std::int64_t quotaBytes) {
  PgTransaction transaction(*db_);
  // If the transaction cannot begin, the upload fails rather than writing outside a transaction.
  if (!transaction.Active()) return PutResult::kFailed;
  // Uploads of one account through different replicas take turns: each sums the files only after
  // the other has committed, so two cannot both pass the quota with what they add.
  if (db_->Run("SELECT name FROM accounts WHERE name = $1 FOR UPDATE", {name}).Count() != 1)
    return PutResult::kFailed;
  if (!removePrefix.empty() &&
      !db_->Run("DELETE FROM files WHERE name = $1 AND left(kind, length($2)) = $2",
                {name, removePrefix})
           .Ok()) {
    return PutResult::kFailed;
  }
  for (const FileChange& change : changes) {
    // Empty bytes delete that kind. Otherwise the file is inserted, or replaces the existing row's
    // bytes and time.
    const bool done =
        change.bytes.empty()
            ? db_->Run("DELETE FROM files WHERE name = $1 AND kind = $2", {name, change.kind}).Ok()
            : db_->Run(
                     "INSERT INTO files (name, kind, bytes, time) VALUES ($1, $2, $3, $4) "
                     "ON CONFLICT (name, kind) DO UPDATE SET bytes = EXCLUDED.bytes, "
                     "time = EXCLUDED.time",
                     {name, change.kind, PgParam::Bytes(change.bytes), now})
                  .Ok();
    if (!done) return PutResult::kFailed;
  }
  // The quota applies to the total after all changes, so a replaced file counts only at its new
  // size. E.g. 900 stored, with a 300-byte file replaced by 400 bytes, gives 1000.
  if (StoredBytes(name) > quotaBytes) return PutResult::kOverQuota;  // rolled back
  // The "<source> <name>" payload lets ForeignName in the listener drop this server's own changes.
  const std::string news = changeSource_ + " " + std::string(name);
  // pg_notify inside a transaction is delivered only on commit, so no listener hears of an upload
  // that was rolled back.
  if (!db_->Run("SELECT pg_notify($1, $2)", {store_schema::kChangeChannel, news}).Ok())
    return PutResult::kFailed;
  return transaction.Commit() ? PutResult::kStored : PutResult::kFailed;
}

std::int64_t PostgresAccountStore::StoredBytes(std::string_view name) {
  const PgRows rows =
      db_->Run("SELECT COALESCE(SUM(length(bytes)), 0)::bigint FROM files WHERE name = $1", {name});
  // COALESCE gives 0 for an account with no files; a failed query also gives 0.
  return rows.Count() == 1 ? rows.Number(0, 0) : 0;
}

std::optional<StoredFile> PostgresAccountStore::GetFile(std::string_view name,
                                                        std::string_view kind) {
  const PgRows rows =
      db_->Run("SELECT bytes, time FROM files WHERE name = $1 AND kind = $2", {name, kind});
  if (rows.Count() != 1) return std::nullopt;
  // The bytea column arrives raw in binary mode, so Text returns the file's bytes unchanged.
  return StoredFile{rows.Text(0, 0), rows.Number(0, 1)};
}

std::vector<std::pair<std::string, StoredFile>> PostgresAccountStore::GetFiles(
    std::string_view name) {
  const PgRows rows = db_->Run("SELECT kind, bytes, time FROM files WHERE name = $1", {name});
  std::vector<std::pair<std::string, StoredFile>> files;
  for (int row = 0; row < rows.Count(); ++row)
    files.emplace_back(rows.Text(row, 0), StoredFile{rows.Text(row, 1), rows.Number(row, 2)});
  return files;
}

bool PostgresAccountStore::PutResetToken(std::string_view tokenHash, std::string_view name,
                                         std::int64_t expires) {
  PgTransaction transaction(*db_);
  // The name's earlier tokens are deleted first, so a new request replaces them.
  return transaction.Active() &&
         db_->Run("DELETE FROM reset_tokens WHERE name = $1", {name}).Ok() &&
         db_->Run(
                "INSERT INTO reset_tokens (token_hash, name, expires) VALUES ($1, $2, $3) "
                "ON CONFLICT (token_hash) DO UPDATE SET name = EXCLUDED.name, "
                "expires = EXCLUDED.expires",
                {tokenHash, name, expires})
             .Ok() &&
         transaction.Commit();
}

std::optional<std::string> PostgresAccountStore::ResetTokenOwner(std::string_view tokenHash,
                                                                 std::int64_t now) {
  const PgRows rows = db_->Run(
      "SELECT name FROM reset_tokens WHERE token_hash = $1 AND expires > $2", {tokenHash, now});
  if (rows.Count() != 1) return std::nullopt;
  return rows.Text(0, 0);
}

std::optional<std::string> PostgresAccountStore::UseResetToken(std::string_view tokenHash,
                                                               std::int64_t now,
                                                               std::string_view passwordHash) {
  PgTransaction transaction(*db_);
  if (!transaction.Active()) return std::nullopt;
  // The row lock of the DELETE makes a second use wait, then find nothing.
  const PgRows taken =
      db_->Run("DELETE FROM reset_tokens WHERE token_hash = $1 AND expires > $2 RETURNING name",
               {tokenHash, now});
  // An unknown, expired or already used token gives nothing.
  if (taken.Count() != 1) return std::nullopt;
  const std::string name = taken.Text(0, 0);
  // A failed password update or a failed commit also rolls back the DELETE, so the token stays
  // usable; on success, every other token of the name is removed too.
  if (db_->Run("UPDATE accounts SET password_hash = $1 WHERE name = $2", {passwordHash, name})
              .Changed() != 1 ||
      !db_->Run("DELETE FROM reset_tokens WHERE name = $1", {name}).Ok() || !transaction.Commit())
    return std::nullopt;
  return name;
}

bool PostgresAccountStore::RecordResetRequest(std::string_view name, std::string_view address,
                                              std::int64_t now, bool mailed) {
  // mailed is stored as 1 or 0, the form CountResetMailsTo filters on.
  return db_
      ->Run("INSERT INTO reset_requests (name, address, time, mailed) VALUES ($1, $2, $3, $4)",
            {name, address, now, std::int64_t{mailed ? 1 : 0}})
      .Ok();
}

bool PostgresAccountStore::PurgeResetRequests(std::int64_t before) {
  return db_->Run("DELETE FROM reset_requests WHERE time < $1", {before}).Ok();
}

int PostgresAccountStore::CountResetRequestsFrom(std::string_view address, std::int64_t since) {
  return CountOf("SELECT COUNT(*) FROM reset_requests WHERE address = $1 AND time >= $2", address,
                 since);
}

int PostgresAccountStore::CountResetMailsTo(std::string_view name, std::int64_t since) {
  return CountOf(
      "SELECT COUNT(*) FROM reset_requests WHERE name = $1 AND time >= $2 AND mailed = 1", name,
      since);
}

AccountStore::Failures PostgresAccountStore::GetFailures(std::string_view key) {
  const PgRows rows = db_->Run("SELECT count, last_ms FROM sign_in_failures WHERE key = $1", {key});
  // No row means no failures yet: a count of 0 and a last time of 0.
  if (rows.Count() != 1) return {};
  return {static_cast<int>(rows.Number(0, 0)), rows.Number(0, 1)};
}

void PostgresAccountStore::AddFailure(std::string_view key, std::int64_t nowMs,
                                      std::int64_t memoryMs) {
  // One upsert does it all: a new key starts at 1, and an old key restarts at 1 if its last
  // failure is older than memoryMs, else counts up. E.g. memory 60000, last 1000 and now 62000
  // give 1000 < 2000, so the count is 1. GREATEST keeps last_ms from moving back when replicas
  // report out of order.
  db_->Run(
      "INSERT INTO sign_in_failures AS f (key, count, last_ms) VALUES ($1, 1, $2) "
      "ON CONFLICT (key) DO UPDATE SET "
      "count = CASE WHEN f.last_ms < $2::bigint - $3::bigint THEN 1 ELSE f.count + 1 END, "
      "last_ms = GREATEST(f.last_ms, $2::bigint)",
      {key, nowMs, memoryMs});
  // Stale keys are purged only on every kFailurePurgeEvery-th failure this store adds, which keeps
  // the DELETE off most requests.
  if (++failuresAdded_ % store_schema::kFailurePurgeEvery != 0) return;
  db_->Run("DELETE FROM sign_in_failures WHERE last_ms < $1", {nowMs - memoryMs});
}

void PostgresAccountStore::ClearFailures(std::string_view key) {
  db_->Run("DELETE FROM sign_in_failures WHERE key = $1", {key});
}

bool PostgresAccountStore::QueueMail(std::string_view to, std::string_view subject,
                                     std::string_view body, std::int64_t now) {
  // The mail waits in mail_queue until DeliverMails hands it to a sender.
  return db_
      ->Run("INSERT INTO mail_queue (recipient, subject, body, created) VALUES ($1, $2, $3, $4)",
            {to, subject, body, now})
      .Ok();
}

int PostgresAccountStore::DeliverMails(int limit,
                                       const std::function<bool(const QueuedMail&)>& send) {
  PgTransaction transaction(*db_);
  if (!transaction.Active()) return 0;
  // Rows another replica holds are skipped, not waited for: each mail is handed over once.
  const PgRows rows = db_->Run(
      "SELECT id, recipient, subject, body FROM mail_queue ORDER BY id "
      "FOR UPDATE SKIP LOCKED LIMIT $1",
      {std::int64_t{limit}});
  int sent = 0;
  for (int row = 0; row < rows.Count(); ++row) {
    const QueuedMail mail{rows.Number(row, 0), rows.Text(row, 1), rows.Text(row, 2),
                          rows.Text(row, 3)};
    // A row is deleted only when send succeeds; a failed send leaves it queued for a later round.
    // If the commit fails, the deletes roll back, and those mails stay queued although send
    // already ran for them.
    if (send(mail) && db_->Run("DELETE FROM mail_queue WHERE id = $1", {mail.id}).Ok()) ++sent;
  }
  return transaction.Commit() ? sent : 0;
}

bool PostgresAccountStore::AddViewCounts(const std::vector<DayViewCounts>& batch) {
  PgTransaction transaction(*db_);
  if (!transaction.Active()) return false;
  // Replicas add to the same rows; each writes its batch in the order of name and day (see
  // ViewCounter::Take), so two flushes never wait for each other's rows in turn.
  for (const DayViewCounts& row : batch) {
    // INSERT ... SELECT FROM accounts adds nothing for a name with no account, so such rows are
    // skipped without failing the batch.
    const bool added =
        db_->Run(
               "INSERT INTO view_counts AS v (name, day, card_fetches, page_visits, banner_clicks) "
               "SELECT name, $2::bigint, $3::bigint, $4::bigint, $5::bigint FROM accounts "
               "WHERE name = $1 "
               "ON CONFLICT (name, day) DO UPDATE SET "
               "card_fetches = v.card_fetches + EXCLUDED.card_fetches, "
               "page_visits = v.page_visits + EXCLUDED.page_visits, "
               "banner_clicks = v.banner_clicks + EXCLUDED.banner_clicks",
               {row.name, row.day, row.counts.cardFetches, row.counts.pageVisits,
                row.counts.bannerClicks})
            .Ok();
    if (!added) return false;
  }
  return transaction.Commit();
}

std::vector<DayViewCounts> PostgresAccountStore::GetViewCounts(std::string_view name,
                                                               std::int64_t firstDay) {
  // Rows come oldest day first, from firstDay on.
  const PgRows rows = db_->Run(
      "SELECT day, card_fetches, page_visits, banner_clicks FROM view_counts "
      "WHERE name = $1 AND day >= $2 ORDER BY day",
      {name, firstDay});
  std::vector<DayViewCounts> days;
  for (int row = 0; row < rows.Count(); ++row) {
    // Each row carries the requested name; days without a row are left out, not given as zero.
    days.push_back({std::string(name),
                    rows.Number(row, 0),
                    {rows.Number(row, 1), rows.Number(row, 2), rows.Number(row, 3)}});
  }
  return days;
}

bool PostgresAccountStore::PurgeViewCounts(std::int64_t day) {
  // Deletes the rows of every name for days before `day`.
  return db_->Run("DELETE FROM view_counts WHERE day < $1", {day}).Ok();
}

}  // namespace quelda::server
