/*
 * Keeps the account store in one SQLite database: accounts, stored files, password-reset tokens
 * and request records, sign-in failure counts, a mail queue and daily view counts. Open creates
 * the file, sets WAL journaling with full sync and runs Migrate before it hands out a store. Each
 * method prepares its SQL through the Statement wrapper, binds values and steps it. Methods that
 * change several rows wrap them in a Transaction, which rolls back on any early return. All
 * methods share the one connection db_, opened without SQLite's own mutex, so a store object must
 * not be used by two threads at once.
 */
#include "server/sqlite_account_store.h"

#include <sqlite3.h>

#include "server/store_schema.h"

namespace quelda::server {
namespace {

using store_schema::kRecordLifetimeSeconds;
// After a checkpoint the write-ahead log is cut back to this size, so a burst of large uploads
// does not leave a file of their size behind.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=16777216";

// A prepared statement that finalises itself.
class Statement {
 public:
  // Prepares the SQL once per object. When preparing fails, statement_ stays null and Step reports
  // SQLITE_ERROR, so the callers' Run and Step checks also catch SQL that did not compile.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  // sqlite3_finalize accepts a null statement, so a failed prepare needs no separate check here.
  ~Statement() { sqlite3_finalize(statement_); }
  // Copying is deleted because two copies would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  // An empty view may have no data pointer, and SQLite binds a null pointer as NULL, which the
  // schema's NOT NULL columns refuse: empty text is bound as "".
  Statement& Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view may end before the
    // statement runs. The length is passed explicitly, so the text need not end in a zero byte and
    // may contain one.
    sqlite3_bind_text(statement_, index, NonNull(text), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // Binds the bytes as a BLOB rather than TEXT, which is how the files table's bytes column is
  // filled.
  Statement& BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(statement_, index, NonNull(bytes), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return Ok() ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // For statements without result rows: true only when the step finished with SQLITE_DONE.
  bool Run() { return Step() == SQLITE_DONE; }
  // Reads the column as a blob together with its byte count, so text and blob columns alike come
  // back whole, embedded zero bytes included. A NULL or empty value gives an empty string.
  std::string Text(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return data ? std::string(data,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  std::int64_t Number(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  static const char* NonNull(std::string_view text) { return text.data() ? text.data() : ""; }

  sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed.
class Transaction {
 public:
  // BEGIN IMMEDIATE takes the write lock at the start rather than at the first write, so a
  // transaction that reads and then writes cannot fail midway on the lock. While another
  // connection holds the lock, the busy timeout set in Open waits up to 5000 ms; after that
  // active_ stays false.
  explicit Transaction(sqlite3* db) : db_(db) {
    active_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Transaction() {
    if (active_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Active() const { return active_; }
  // Clears active_ before COMMIT so the destructor never rolls back after a commit attempt. A
  // failed COMMIT is rolled back here instead, and a second call returns false.
  bool Commit() {
    if (!active_) return false;
    active_ = false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

 private:
  sqlite3* db_;
  bool active_ = false;
};

}  // namespace

// Creates the parent folder when it is missing and ignores any error, since sqlite3_open_v2 then
// reports the failure. On failure it fills error and returns null, so a caller gets a store only
// with the schema fully migrated.
std::unique_ptr<SqliteAccountStore> SqliteAccountStore::Open(const std::filesystem::path& file,
                                                             std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails; that handle carries the message
    // and must be closed. A null handle means SQLite could not allocate one.
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // The store owns the handle from here on, so the early return below closes it through the
  // destructor.
  std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(db));
  sqlite3_busy_timeout(db, 5000);
  // WAL with full sync: a commit is on disk before the answer that reports it leaves.
  if (!store->Execute("PRAGMA journal_mode=WAL") || !store->Execute("PRAGMA synchronous=FULL") ||
      !store->Execute(kJournalSizeLimit) || !store->Migrate()) {
    // The message is read before store is destroyed at the return, which closes db.
    error = "cannot prepare " + file.string() + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

SqliteAccountStore::~SqliteAccountStore() { sqlite3_close(db_); }

bool SqliteAccountStore::Execute(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns nullopt for an unknown name and also for a failed query.
std::optional<AccountRecord> SqliteAccountStore::FindAccount(std::string_view name) {
  Statement select(db_,
                   "SELECT name, password_hash, reminder, created FROM accounts WHERE name = ?");
  select.Bind(1, name);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return AccountRecord{select.Text(0), select.Text(1), select.Text(2), select.Number(3)};
}

// INSERT OR IGNORE leaves an existing account untouched and changes stays 0, so a taken name
// returns false and the transaction rolls back. In the same transaction it drops registration
// records older than kRecordLifetimeSeconds (two days) and records this one under address. With
// now = 1,000,000, records with time below 827,200 go.
bool SqliteAccountStore::CreateAccount(std::string_view name, std::string_view passwordHash,
                                       std::int64_t now, std::string_view address) {
  Transaction transaction(db_);
  if (!transaction.Active()) return false;
  Statement insert(
      db_, "INSERT OR IGNORE INTO accounts (name, password_hash, created) VALUES (?, ?, ?)");
  insert.Bind(1, name).Bind(2, passwordHash).Bind(3, now);
  if (!insert.Run() || sqlite3_changes(db_) != 1) return false;
  Statement forget(db_, "DELETE FROM registrations WHERE time < ?");
  forget.Bind(1, now - kRecordLifetimeSeconds);
  Statement record(db_, "INSERT INTO registrations (address, time) VALUES (?, ?)");
  record.Bind(1, address).Bind(2, now);
  return forget.Run() && record.Run() && transaction.Commit();
}

// Counts records at or after since for the address; a failed query gives 0.
int SqliteAccountStore::CountRegistrations(std::string_view address, std::int64_t since) {
  Statement count(db_, "SELECT COUNT(*) FROM registrations WHERE address = ? AND time >= ?");
  count.Bind(1, address).Bind(2, since);
  return count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : 0;
}

// changes == 1 tells an updated account apart from an unknown name, which changes no row.
bool SqliteAccountStore::SetReminderAddress(std::string_view name, std::string_view address) {
  Statement update(db_, "UPDATE accounts SET reminder = ? WHERE name = ?");
  update.Bind(1, address).Bind(2, name);
  return update.Run() && sqlite3_changes(db_) == 1;
}

// All changes and the quota check form one transaction. First every kind that starts with
// removePrefix is dropped; then a change with empty bytes deletes its kind, and any other change
// replaces it. StoredBytes then sees this connection's uncommitted rows, so a total above
// quotaBytes returns kOverQuota and the destructor rolls back every change.
AccountStore::PutResult SqliteAccountStore::PutFiles(std::string_view name,
                                                     const std::vector<FileChange>& changes,
                                                     std::int64_t now,
                                                     std::string_view removePrefix,
                                                     std::int64_t quotaBytes) {
  Transaction transaction(db_);
  if (!transaction.Active()) return PutResult::kFailed;
  if (!removePrefix.empty()) {
    // substr(kind, 1, n) = prefix matches kinds that begin with the prefix: prefix "ab" (n = 2)
    // removes "ab" and "abc" but not "xab". Unlike LIKE, characters such as % or _ in the prefix
    // match only themselves.
    Statement remove(db_, "DELETE FROM files WHERE name = ? AND substr(kind, 1, ?) = ?");
    remove.Bind(1, name)
        .Bind(2, static_cast<std::int64_t>(removePrefix.size()))
        .Bind(3, removePrefix);
    if (!remove.Run()) return PutResult::kFailed;
  }
  for (const FileChange& change : changes) {
    if (change.bytes.empty()) {
      Statement remove(db_, "DELETE FROM files WHERE name = ? AND kind = ?");
      remove.Bind(1, name).Bind(2, change.kind);
      if (!remove.Run()) return PutResult::kFailed;
      continue;
    }
    // INSERT OR REPLACE overwrites the row with the same (name, kind), the files table's primary
    // key, and stamps it with now.
    Statement put(db_,
                  "INSERT OR REPLACE INTO files (name, kind, bytes, time) VALUES (?, ?, ?, ?)");
    put.Bind(1, name).Bind(2, change.kind).BindBlob(3, change.bytes).Bind(4, now);
    if (!put.Run()) return PutResult::kFailed;
  }
  if (StoredBytes(name) > quotaBytes) return PutResult::kOverQuota;  // rolled back
  return transaction.Commit() ? PutResult::kStored : PutResult::kFailed;
}

// COALESCE turns the NULL that SUM gives over no rows into 0; length(bytes) counts the bytes of
// each BLOB.
std::int64_t SqliteAccountStore::StoredBytes(std::string_view name) {
  Statement sum(db_, "SELECT COALESCE(SUM(length(bytes)), 0) FROM files WHERE name = ?");
  sum.Bind(1, name);
  return sum.Step() == SQLITE_ROW ? sum.Number(0) : 0;
}

std::optional<StoredFile> SqliteAccountStore::GetFile(std::string_view name,
                                                      std::string_view kind) {
  Statement select(db_, "SELECT bytes, time FROM files WHERE name = ? AND kind = ?");
  select.Bind(1, name).Bind(2, kind);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return StoredFile{select.Text(0), select.Number(1)};
}

// Without ORDER BY the order of the pairs is not defined.
std::vector<std::pair<std::string, StoredFile>> SqliteAccountStore::GetFiles(
    std::string_view name) {
  std::vector<std::pair<std::string, StoredFile>> files;
  Statement select(db_, "SELECT kind, bytes, time FROM files WHERE name = ?");
  select.Bind(1, name);
  while (select.Step() == SQLITE_ROW)
    files.emplace_back(select.Text(0), StoredFile{select.Text(1), select.Number(2)});
  return files;
}

// Deleting the name's earlier tokens first means this method leaves at most one token per account.
// Both steps commit together or not at all.
bool SqliteAccountStore::PutResetToken(std::string_view tokenHash, std::string_view name,
                                       std::int64_t expires) {
  Transaction transaction(db_);
  if (!transaction.Active()) return false;
  Statement remove(db_, "DELETE FROM reset_tokens WHERE name = ?");
  remove.Bind(1, name);
  Statement insert(
      db_, "INSERT OR REPLACE INTO reset_tokens (token_hash, name, expires) VALUES (?, ?, ?)");
  insert.Bind(1, tokenHash).Bind(2, name).Bind(3, expires);
  return remove.Run() && insert.Run() && transaction.Commit();
}

// mailed is stored as 1 or 0; CountResetMailsTo counts only the rows with 1.
bool SqliteAccountStore::RecordResetRequest(std::string_view name, std::string_view address,
                                            std::int64_t now, bool mailed) {
  Statement record(db_,
                   "INSERT INTO reset_requests (name, address, time, mailed) VALUES (?, ?, ?, ?)");
  record.Bind(1, name).Bind(2, address).Bind(3, now).Bind(4, std::int64_t{mailed ? 1 : 0});
  return record.Run();
}

// Removes only records strictly older than before; a record with time == before stays.
bool SqliteAccountStore::PurgeResetRequests(std::int64_t before) {
  Statement forget(db_, "DELETE FROM reset_requests WHERE time < ?");
  forget.Bind(1, before);
  return forget.Run();
}

int SqliteAccountStore::CountResetRequestsFrom(std::string_view address, std::int64_t since) {
  Statement count(db_, "SELECT COUNT(*) FROM reset_requests WHERE address = ? AND time >= ?");
  count.Bind(1, address).Bind(2, since);
  return count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : 0;
}

int SqliteAccountStore::CountResetMailsTo(std::string_view name, std::int64_t since) {
  Statement count(
      db_, "SELECT COUNT(*) FROM reset_requests WHERE name = ? AND time >= ? AND mailed = 1");
  count.Bind(1, name).Bind(2, since);
  return count.Step() == SQLITE_ROW ? static_cast<int>(count.Number(0)) : 0;
}

// Only looks the token up and leaves it in place, unlike UseResetToken. Because the test is
// expires > now, a token that expires exactly at now is already refused.
std::optional<std::string> SqliteAccountStore::ResetTokenOwner(std::string_view tokenHash,
                                                               std::int64_t now) {
  Statement select(db_, "SELECT name FROM reset_tokens WHERE token_hash = ? AND expires > ?");
  select.Bind(1, tokenHash).Bind(2, now);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Text(0);
}

}  // namespace quelda::server

namespace quelda::server {

// schema_version gets one row per applied migration, so its maximum is the number applied. With
// version 2 and four entries, entries 2 and 3 run and record versions 3 and 4. Each entry runs in
// one transaction with its version row, so a failure keeps the earlier steps and the next start
// resumes at the failed one.
bool SqliteAccountStore::Migrate() {
  if (!Execute(store_schema::kVersionTable)) return false;
  std::int64_t version = 0;
  {
    // MAX over an empty table is NULL; COALESCE turns a new database into version 0.
    Statement select(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    if (select.Step() != SQLITE_ROW) return false;
    version = select.Number(0);
  }
  const auto& migrations = store_schema::kSqliteMigrations;
  // Written by a newer server: its tables may mean something this one does not know.
  if (version > static_cast<std::int64_t>(migrations.size())) return false;
  for (auto next = static_cast<std::size_t>(version); next < migrations.size(); ++next) {
    Transaction transaction(db_);
    // Execute goes through sqlite3_exec, which runs each statement of a multi-statement migration
    // in turn.
    if (!transaction.Active() || !Execute(migrations[next])) return false;
    Statement record(db_, "INSERT INTO schema_version (version) VALUES (?)");
    record.Bind(1, static_cast<std::int64_t>(next + 1));
    if (!record.Run() || !transaction.Commit()) return false;
  }
  return true;
}

// True as long as the connection can still run a query.
bool SqliteAccountStore::Healthy() {
  Statement select(db_, "SELECT 1");
  return select.Step() == SQLITE_ROW;
}

// DELETE ... RETURNING reads and removes the token in one step, so a token works only once; the
// second Step must end in SQLITE_DONE for the delete to complete. If no account row is updated or
// any step fails, the transaction rolls back and the token survives. Otherwise every other token
// of the name is removed too, and the name is returned.
std::optional<std::string> SqliteAccountStore::UseResetToken(std::string_view tokenHash,
                                                             std::int64_t now,
                                                             std::string_view passwordHash) {
  Transaction transaction(db_);
  if (!transaction.Active()) return std::nullopt;
  std::string name;
  {
    Statement take(db_,
                   "DELETE FROM reset_tokens WHERE token_hash = ? AND expires > ? RETURNING name");
    take.Bind(1, tokenHash).Bind(2, now);
    if (take.Step() != SQLITE_ROW) return std::nullopt;
    name = take.Text(0);
    if (take.Step() != SQLITE_DONE) return std::nullopt;
  }
  Statement update(db_, "UPDATE accounts SET password_hash = ? WHERE name = ?");
  update.Bind(1, passwordHash).Bind(2, name);
  if (!update.Run() || sqlite3_changes(db_) != 1) return std::nullopt;
  Statement others(db_, "DELETE FROM reset_tokens WHERE name = ?");
  others.Bind(1, name);
  if (!others.Run() || !transaction.Commit()) return std::nullopt;
  return name;
}

// An unknown key gives a default-built Failures.
AccountStore::Failures SqliteAccountStore::GetFailures(std::string_view key) {
  Statement select(db_, "SELECT count, last_ms FROM sign_in_failures WHERE key = ?");
  select.Bind(1, key);
  if (select.Step() != SQLITE_ROW) return {};
  return {static_cast<int>(select.Number(0)), select.Number(1)};
}

// The upsert starts the count again at 1 when the previous failure is older than memoryMs. With
// memoryMs 60000, last_ms 100000 and nowMs 170000, 100000 < 110000, so count becomes 1; at nowMs
// 150000 the count would go up by one. Errors are ignored.
void SqliteAccountStore::AddFailure(std::string_view key, std::int64_t nowMs,
                                    std::int64_t memoryMs) {
  Statement add(db_,
                "INSERT INTO sign_in_failures (key, count, last_ms) VALUES (?1, 1, ?2) "
                "ON CONFLICT (key) DO UPDATE SET "
                "count = CASE WHEN last_ms < ?2 - ?3 THEN 1 ELSE count + 1 END, last_ms = ?2");
  add.Bind(1, key).Bind(2, nowMs).Bind(3, memoryMs);
  add.Run();
  // failuresAdded_ counts calls on this object only. Every 256th call (kFailurePurgeEvery) deletes
  // the keys whose last failure lies outside the memory, which are the rows the upsert would reset
  // anyway.
  if (++failuresAdded_ % store_schema::kFailurePurgeEvery != 0) return;
  Statement purge(db_, "DELETE FROM sign_in_failures WHERE last_ms < ?");
  purge.Bind(1, nowMs - memoryMs);
  purge.Run();
}

void SqliteAccountStore::ClearFailures(std::string_view key) {
  Statement remove(db_, "DELETE FROM sign_in_failures WHERE key = ?");
  remove.Bind(1, key);
  remove.Run();
}

// Only inserts; the AUTOINCREMENT id gives DeliverMails its oldest-first order.
bool SqliteAccountStore::QueueMail(std::string_view to, std::string_view subject,
                                   std::string_view body, std::int64_t now) {
  Statement insert(
      db_, "INSERT INTO mail_queue (recipient, subject, body, created) VALUES (?, ?, ?, ?)");
  insert.Bind(1, to).Bind(2, subject).Bind(3, body).Bind(4, now);
  return insert.Run();
}

// Takes up to limit mails, oldest id first, and calls send for each while holding the write
// transaction. Mails for which send returns true are deleted; the others stay for a later call.
// The count is returned only when the commit succeeds; otherwise the result is 0, the deletions
// are undone and those mails stay queued. Writes by other connections wait for the lock meanwhile.
int SqliteAccountStore::DeliverMails(int limit,
                                     const std::function<bool(const QueuedMail&)>& send) {
  // BEGIN IMMEDIATE takes the file's one write lock: no other connection delivers meanwhile.
  Transaction transaction(db_);
  if (!transaction.Active()) return 0;
  std::vector<QueuedMail> mails;
  {
    Statement select(db_,
                     "SELECT id, recipient, subject, body FROM mail_queue ORDER BY id LIMIT ?");
    select.Bind(1, std::int64_t{limit});
    while (select.Step() == SQLITE_ROW)
      mails.push_back({select.Number(0), select.Text(1), select.Text(2), select.Text(3)});
  }
  int sent = 0;
  for (const QueuedMail& mail : mails) {
    if (!send(mail)) continue;
    Statement remove(db_, "DELETE FROM mail_queue WHERE id = ?");
    remove.Bind(1, mail.id);
    if (remove.Run()) ++sent;
  }
  return transaction.Commit() ? sent : 0;
}

// The whole batch is one transaction, so a failing row also undoes the rows added before it. ON
// CONFLICT adds the new counts (excluded.*) to the day's existing row, so two batches for one name
// and day are summed.
bool SqliteAccountStore::AddViewCounts(const std::vector<DayViewCounts>& batch) {
  Transaction transaction(db_);
  if (!transaction.Active()) return false;
  for (const DayViewCounts& row : batch) {
    // Through the accounts table: a name without an account adds no row.
    Statement add(db_,
                  "INSERT INTO view_counts (name, day, card_fetches, page_visits, banner_clicks) "
                  "SELECT name, ?2, ?3, ?4, ?5 FROM accounts WHERE name = ?1 "
                  "ON CONFLICT (name, day) DO UPDATE SET "
                  "card_fetches = card_fetches + excluded.card_fetches, "
                  "page_visits = page_visits + excluded.page_visits, "
                  "banner_clicks = banner_clicks + excluded.banner_clicks");
    add.Bind(1, row.name)
        .Bind(2, row.day)
        .Bind(3, row.counts.cardFetches)
        .Bind(4, row.counts.pageVisits)
        .Bind(5, row.counts.bannerClicks);
    if (!add.Run()) return false;
  }
  return transaction.Commit();
}

// Returns the days from firstDay on, oldest first; each entry carries the name that was asked for.
std::vector<DayViewCounts> SqliteAccountStore::GetViewCounts(std::string_view name,
                                                             std::int64_t firstDay) {
  Statement select(db_,
                   "SELECT day, card_fetches, page_visits, banner_clicks FROM view_counts "
                   "WHERE name = ? AND day >= ? ORDER BY day");
  select.Bind(1, name).Bind(2, firstDay);
  std::vector<DayViewCounts> days;
  while (select.Step() == SQLITE_ROW) {
    days.push_back({std::string(name),
                    select.Number(0),
                    {select.Number(1), select.Number(2), select.Number(3)}});
  }
  return days;
}

// Removes only days strictly before day.
bool SqliteAccountStore::PurgeViewCounts(std::int64_t day) {
  Statement forget(db_, "DELETE FROM view_counts WHERE day < ?");
  forget.Bind(1, day);
  return forget.Run();
}

}  // namespace quelda::server
