#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// How often an account's card was seen on one UTC day: fetches of its card image (or icon) by
// mail readers, visits of its personal page and clicks on its banner. Nothing about who looked.
struct ViewCounts {
  std::int64_t cardFetches = 0;
  std::int64_t pageVisits = 0;
  std::int64_t bannerClicks = 0;
  bool operator==(const ViewCounts&) const = default;
};
struct DayViewCounts {
  std::string name;
  std::int64_t day = 0;  // whole days since 1970-01-01, UTC
  ViewCounts counts;
};

// The database cannot be reached (or the connection broke during a request). The request that
// needed it gets "unavailable" instead of an answer built from missing data; the store connects
// again by itself on a later call.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A password mail waiting in the shared queue.
struct QueuedMail {
  std::int64_t id = 0;
  std::string to;
  std::string subject;
  std::string body;
};

// Accounts, their files, reset links, the sign-in failure counts, the password-mail queue and the
// view counts, in one database with the same schema whatever holds it: an SQLite file (one server,
// nothing to set up) or PostgreSQL (any number of replicas sharing it). Every change is one
// transaction committed before the caller answers, so a crash right after an answer loses
// nothing (view counts excepted: they are written a few seconds after they happen). One object is
// one connection: not thread-safe, one thread owns it. Calls throw StoreUnavailable when the
// database cannot be reached; other failures are results.
class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // Whether the database answers now.
  virtual bool Healthy() = 0;
  // Names the server whose uploads go through this connection in the news of changes, so that
  // its listener can tell them from other replicas' (see ListenForChanges). Only a shared store
  // announces changes.
  virtual void SetChangeSource(std::string source) { (void)source; }

  virtual std::optional<AccountRecord> FindAccount(std::string_view name) = 0;
  // False when the name is taken or the write failed. The registration is recorded for `address`.
  virtual bool CreateAccount(std::string_view name, std::string_view passwordHash, std::int64_t now,
                             std::string_view address = {}) = 0;
  // Accounts created from an address since a time.
  virtual int CountRegistrations(std::string_view address, std::int64_t since) = 0;
  virtual bool SetReminderAddress(std::string_view name, std::string_view address) = 0;

  // Stores files of one account in one transaction; a file with empty bytes is removed.
  // `removePrefix`, when given, also removes every file whose kind starts with it. Every replica
  // on the same database learns of the change (see ChangeListener).
  struct FileChange {
    std::string kind;
    std::string bytes;
  };
  // Nothing is changed when the account's files would then take more than `quotaBytes`.
  enum class PutResult { kStored, kOverQuota, kFailed };
  virtual PutResult PutFiles(std::string_view name, const std::vector<FileChange>& changes,
                             std::int64_t now, std::string_view removePrefix = {},
                             std::int64_t quotaBytes = INT64_MAX) = 0;
  // The bytes of all files of an account.
  virtual std::int64_t StoredBytes(std::string_view name) = 0;
  virtual std::optional<StoredFile> GetFile(std::string_view name, std::string_view kind) = 0;
  // Every file of an account, with its kind.
  virtual std::vector<std::pair<std::string, StoredFile>> GetFiles(std::string_view name) = 0;

  // One-time password links, kept as a hash of the token; a new link replaces the account's
  // pending one.
  virtual bool PutResetToken(std::string_view tokenHash, std::string_view name,
                             std::int64_t expires) = 0;
  virtual std::optional<std::string> ResetTokenOwner(std::string_view tokenHash,
                                                     std::int64_t now) = 0;
  // Uses a link: in one transaction the token is taken (so it works once, whichever replica is
  // asked), the password hash set and the account's other links removed. The account's name, or
  // nothing when the link was not valid (any more).
  virtual std::optional<std::string> UseResetToken(std::string_view tokenHash, std::int64_t now,
                                                   std::string_view passwordHash) = 0;
  // Requests for a password mail: who asked for which name, and whether a mail went out.
  virtual bool RecordResetRequest(std::string_view name, std::string_view address, std::int64_t now,
                                  bool mailed) = 0;
  virtual int CountResetRequestsFrom(std::string_view address, std::int64_t since) = 0;
  virtual int CountResetMailsTo(std::string_view name, std::int64_t since) = 0;
  // Forgets the requests made before `before`.
  virtual bool PurgeResetRequests(std::int64_t before) = 0;

  // Failed sign-ins under a key (see SignInThrottle), times in milliseconds since the epoch.
  struct Failures {
    int count = 0;
    std::int64_t lastMs = 0;
  };
  virtual Failures GetFailures(std::string_view key) = 0;
  // One more failure; a count whose last failure is older than `memoryMs` starts again. Counts
  // older than that are purged now and then.
  virtual void AddFailure(std::string_view key, std::int64_t nowMs, std::int64_t memoryMs) = 0;
  virtual void ClearFailures(std::string_view key) = 0;

  // Adds counts to the stored ones in one transaction: stores shared by replicas add up what each
  // counted. Counts of names without an account are left out. False when nothing was written.
  virtual bool AddViewCounts(const std::vector<DayViewCounts>& batch) = 0;
  // The account's counts from `firstDay` on, oldest first; days without counts are missing.
  virtual std::vector<DayViewCounts> GetViewCounts(std::string_view name,
                                                   std::int64_t firstDay) = 0;
  // Forgets the counts of days before `day`.
  virtual bool PurgeViewCounts(std::int64_t day) = 0;

  // The password-mail queue: a mail is queued in the transaction of the request that makes it,
  // and handed to `send` by exactly one replica. Mails `send` accepts leave the queue; the others
  // stay for a later round. The number handed over.
  virtual bool QueueMail(std::string_view to, std::string_view subject, std::string_view body,
                         std::int64_t now) = 0;
  virtual int DeliverMails(int limit, const std::function<bool(const QueuedMail&)>& send) = 0;
};

// Tells a replica that an account's files changed through another replica (or that it may have
// missed such news: `name` is empty then, and everything held must be dropped).
class ChangeListener {
 public:
  using Callback = std::function<void(const std::string& name)>;
  virtual ~ChangeListener() = default;
};

// Where the data lives: an SQLite file path, or a "postgresql://" / "postgres://" address.
bool IsPostgresLocation(std::string_view location);

// Opens a connection to the store at `location`, creating or migrating its schema first; null
// with `error` set when that fails.
std::unique_ptr<AccountStore> OpenAccountStore(const std::string& location, std::string& error);
// Starts listening for changes; null for a store that only one server uses (SQLite). News of
// changes made under `ownSource` is not passed on: that server knows its own uploads already.
std::unique_ptr<ChangeListener> ListenForChanges(const std::string& location,
                                                 const std::string& ownSource,
                                                 ChangeListener::Callback callback);

}  // namespace quelda::server
