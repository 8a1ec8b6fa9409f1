#include "platform/registry.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <system_error>
#include <thread>

#include "base/ascii_case.h"
#include "platform/paths.h"

namespace quelda {

namespace {

// Long enough to outwait another process's write, short enough not to hang a window for long.
constexpr int kBusyTimeoutMs = 10000;
constexpr const char* kDatabaseFileName = "registry.sqlite3";
constexpr int kSeededSchemaVersion = 1;

constexpr std::array<std::string_view, 4> kHiveNames = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                        "HKEY_CLASSES_ROOT", "HKEY_USERS"};

// Keys form a tree by parent id; the hives are the rows 1 to 4 with parent 0. `folded` holds the
// name in ASCII upper case, so that lookups and the subkey order ignore case while `name` keeps
// the case it was created with. Names and strings are BLOBs because they are Windows-1252 bytes;
// a value's type is the storage class of `data` (INTEGER or BLOB). Key ids are never reused, so a
// handle to a deleted key cannot reach a newer one.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS registry_values(
  id INTEGER PRIMARY KEY,
  key INTEGER NOT NULL,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  data,
  UNIQUE(key, folded));
INSERT OR IGNORE INTO registry_keys(id, parent, name, folded) VALUES
  (1, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
  (2, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
  (3, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
  (4, 0, 'HKEY_USERS', 'HKEY_USERS');
)sql";

constexpr const char* kDeleteTreeValues = R"sql(
WITH RECURSIVE tree(id) AS (
  SELECT ?1 UNION ALL SELECT k.id FROM registry_keys k JOIN tree ON k.parent = tree.id)
DELETE FROM registry_values WHERE key IN tree)sql";
constexpr const char* kDeleteTreeKeys = R"sql(
WITH RECURSIVE tree(id) AS (
  SELECT ?1 UNION ALL SELECT k.id FROM registry_keys k JOIN tree ON k.parent = tree.id)
DELETE FROM registry_keys WHERE id IN tree)sql";

std::int64_t HiveId(Hive hive) { return static_cast<std::int64_t>(hive) + 1; }

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t number) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }
  // Binds bytes as a BLOB; an empty text is bound as an empty BLOB, not as NULL.
  Statement& Bind(int index, std::string_view bytes) {
    static constexpr char kEmpty[] = "";
    const char* data = bytes.empty() ? kEmpty : bytes.data();
    if (stmt_ != nullptr) sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT);
    return *this;
  }

  bool NextRow() { return stmt_ != nullptr && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool Run() { return stmt_ != nullptr && sqlite3_step(stmt_) == SQLITE_DONE; }

  std::int64_t Integer(int column) { return sqlite3_column_int64(stmt_, column); }
  int Type(int column) { return sqlite3_column_type(stmt_, column); }
  std::string Bytes(int column) {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Makes one operation one transaction. At the outermost level it takes the write lock at once
// (BEGIN IMMEDIATE), so that two processes queue on the busy timeout instead of failing when a
// reader turns writer; inside RunAtomically it is a savepoint.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    outermost_ = db_ != nullptr && sqlite3_get_autocommit(db_) != 0;
    open_ = db_ != nullptr && Exec(db_, outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT registry_op");
  }
  ~Transaction() {
    if (!open_) return;
    if (outermost_)
      Exec(db_, "ROLLBACK");
    else
      Exec(db_, "ROLLBACK TO registry_op; RELEASE registry_op");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool IsOpen() const { return open_; }
  bool Commit() {
    if (!open_ || !Exec(db_, outermost_ ? "COMMIT" : "RELEASE registry_op")) return false;
    open_ = false;
    return true;
  }

 private:
  sqlite3* db_;
  bool outermost_ = false;
  bool open_ = false;
};

// Splits a key path into its names. Nothing when the path cannot be opened: an empty component,
// a name that is too long, or too many levels. An empty list is the hive itself.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  if (path.empty()) return std::vector<std::string_view>{};
  if (path.back() == '\\') path.remove_suffix(1);
  std::vector<std::string_view> names;
  while (true) {
    const std::size_t separator = path.find('\\');
    const std::string_view name = path.substr(0, separator);
    if (name.empty() || name.size() > kMaxRegistryKeyNameBytes) return std::nullopt;
    if (names.size() == kMaxRegistryKeyDepth) return std::nullopt;
    names.push_back(name);
    if (separator == std::string_view::npos) return names;
    path.remove_prefix(separator + 1);
  }
}

std::optional<std::int64_t> FindSubkey(sqlite3* db, std::int64_t parent, std::string_view name) {
  Statement find(db, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
  find.Bind(1, parent).Bind(2, AsciiUpper(name));
  if (!find.NextRow()) return std::nullopt;
  return find.Integer(0);
}

std::optional<std::int64_t> FindOrCreateSubkey(sqlite3* db, std::int64_t parent,
                                               std::string_view name) {
  if (auto existing = FindSubkey(db, parent, name)) return existing;
  Statement insert(db, "INSERT INTO registry_keys(parent, name, folded) VALUES(?1, ?2, ?3)");
  if (!insert.Bind(1, parent).Bind(2, name).Bind(3, AsciiUpper(name)).Run()) return std::nullopt;
  return sqlite3_last_insert_rowid(db);
}

std::optional<std::int64_t> FindKey(sqlite3* db, Hive hive, std::string_view path) {
  const auto names = SplitKeyPath(path);
  if (!names) return std::nullopt;
  std::optional<std::int64_t> id = HiveId(hive);
  for (std::string_view name : *names) {
    id = FindSubkey(db, *id, name);
    if (!id) return std::nullopt;
  }
  return id;
}

// The default file, after making its folder; SQLite creates files but not folders.
std::filesystem::path DefaultFileWithFolder() {
  std::error_code ignored;
  std::filesystem::create_directories(ConfigFolder(), ignored);
  return ConfigFolder() / kDatabaseFileName;
}

// The store records in user_version that it has been seeded.
std::int64_t SchemaVersion(sqlite3* db) {
  Statement version(db, "PRAGMA user_version");
  return version.NextRow() ? version.Integer(0) : 0;
}

bool KeyIdExists(sqlite3* db, std::int64_t id) {
  Statement find(db, "SELECT 1 FROM registry_keys WHERE id = ?1");
  return find.Bind(1, id).NextRow();
}

bool FitsLimits(std::string_view name, const RegistryData& data) {
  if (name.size() > kMaxRegistryValueNameBytes) return false;
  const auto* text = std::get_if<std::string>(&data);
  return text == nullptr || text->size() <= kMaxRegistryStringBytes;
}

}  // namespace

std::string_view HiveName(Hive hive) { return kHiveNames[static_cast<std::size_t>(hive)]; }

std::optional<Hive> HiveFromName(std::string_view name) {
  const std::string folded = AsciiUpper(name);
  for (std::size_t i = 0; i < kHiveNames.size(); ++i)
    if (kHiveNames[i] == folded) return static_cast<Hive>(i);
  return std::nullopt;
}

// ---- RegistryKey ----

bool RegistryKey::ValueExists(std::string_view name) const {
  if (!IsOpen()) return false;
  Statement find(registry_->db_, "SELECT 1 FROM registry_values WHERE key = ?1 AND folded = ?2");
  return find.Bind(1, id_).Bind(2, AsciiUpper(name)).NextRow();
}

std::optional<RegistryData> RegistryKey::ReadValue(std::string_view name) const {
  if (!IsOpen()) return std::nullopt;
  Statement find(registry_->db_, "SELECT data FROM registry_values WHERE key = ?1 AND folded = ?2");
  if (!find.Bind(1, id_).Bind(2, AsciiUpper(name)).NextRow()) return std::nullopt;
  if (find.Type(0) == SQLITE_INTEGER) return static_cast<std::int32_t>(find.Integer(0));
  if (find.Type(0) == SQLITE_BLOB) return find.Bytes(0);
  return std::nullopt;
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
  auto data = ReadValue(name);
  if (!data || !std::holds_alternative<std::string>(*data)) return std::nullopt;
  return std::get<std::string>(std::move(*data));
}

std::optional<std::int32_t> RegistryKey::ReadInteger(std::string_view name) const {
  auto data = ReadValue(name);
  if (!data || !std::holds_alternative<std::int32_t>(*data)) return std::nullopt;
  return std::get<std::int32_t>(*data);
}

bool RegistryKey::WriteString(std::string_view name, std::string_view text) {
  return WriteValue(name, std::string(text));
}

bool RegistryKey::WriteInteger(std::string_view name, std::int32_t number) {
  return WriteValue(name, number);
}

bool RegistryKey::WriteValue(std::string_view name, const RegistryData& data) {
  if (!IsOpen() || !writable_ || !FitsLimits(name, data)) return false;
  sqlite3* db = registry_->db_;
  Transaction transaction(db);
  if (!transaction.IsOpen() || !KeyIdExists(db, id_)) return false;
  Statement upsert(db, R"sql(
      INSERT INTO registry_values(key, name, folded, data) VALUES(?1, ?2, ?3, ?4)
      ON CONFLICT(key, folded) DO UPDATE SET data = excluded.data)sql");
  upsert.Bind(1, id_).Bind(2, name).Bind(3, AsciiUpper(name));
  if (const auto* text = std::get_if<std::string>(&data))
    upsert.Bind(4, std::string_view(*text));
  else
    upsert.Bind(4, static_cast<std::int64_t>(std::get<std::int32_t>(data)));
  return upsert.Run() && transaction.Commit();
}

bool RegistryKey::DeleteValue(std::string_view name) {
  if (!IsOpen() || !writable_) return false;
  sqlite3* db = registry_->db_;
  Transaction transaction(db);
  if (!transaction.IsOpen()) return false;
  Statement remove(db, "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2");
  if (!remove.Bind(1, id_).Bind(2, AsciiUpper(name)).Run()) return false;
  const bool removed = sqlite3_changes(db) > 0;
  return transaction.Commit() && removed;
}

std::vector<std::string> RegistryKey::SubkeyNames() const {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  Statement list(registry_->db_,
                 "SELECT name FROM registry_keys WHERE parent = ?1 ORDER BY folded");
  list.Bind(1, id_);
  while (list.NextRow()) names.push_back(list.Bytes(0));
  return names;
}

std::vector<std::string> RegistryKey::ValueNames() const {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  Statement list(registry_->db_, "SELECT name FROM registry_values WHERE key = ?1 ORDER BY id");
  list.Bind(1, id_);
  while (list.NextRow()) names.push_back(list.Bytes(0));
  return names;
}

std::vector<RegistryValue> RegistryKey::Values() const {
  std::vector<RegistryValue> values;
  if (!IsOpen()) return values;
  Statement list(registry_->db_,
                 "SELECT name, data FROM registry_values WHERE key = ?1 ORDER BY id");
  list.Bind(1, id_);
  while (list.NextRow()) {
    if (list.Type(1) == SQLITE_INTEGER)
      values.push_back({list.Bytes(0), static_cast<std::int32_t>(list.Integer(1))});
    else if (list.Type(1) == SQLITE_BLOB)
      values.push_back({list.Bytes(0), list.Bytes(1)});
  }
  return values;
}

// ---- Registry ----

std::filesystem::path Registry::DefaultFile() { return ConfigFolder() / kDatabaseFileName; }

Registry::Registry() : Registry(DefaultFileWithFolder(), Seeding::kLinuxDefaults) {}

Registry::Registry(const std::filesystem::path& file, Seeding seeding) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK || !Setup(seeding)) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

Registry::~Registry() { sqlite3_close_v2(db_); }

namespace {

// Switching a new database to the write-ahead log needs it to itself for a moment, and SQLite
// answers "busy" at once, without the busy timeout, when another process opens the same new file
// at that moment. So the switch is tried again for as long as the busy timeout would wait.
bool SwitchToWriteAheadLog(sqlite3* db) {
  constexpr int kPauseMs = 10;
  for (int waited = 0;; waited += kPauseMs) {
    if (Exec(db, "PRAGMA journal_mode=WAL")) return true;
    const int error = sqlite3_errcode(db);
    if ((error != SQLITE_BUSY && error != SQLITE_LOCKED) || waited >= kBusyTimeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
  }
}

}  // namespace

bool Registry::Setup(Seeding seeding) {
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The write-ahead log lets readers go on while another process writes; NORMAL syncing keeps
  // every commit whole after a crash. An in-memory store has no log and stays "memory".
  if (!SwitchToWriteAheadLog(db_) || !Exec(db_, "PRAGMA synchronous=NORMAL")) return false;
  Transaction transaction(db_);
  if (!transaction.IsOpen() || !Exec(db_, kSchema)) return false;
  if (seeding == Seeding::kLinuxDefaults && SchemaVersion(db_) < kSeededSchemaVersion) {
    const std::string mark = "PRAGMA user_version=" + std::to_string(kSeededSchemaVersion);
    if (!SeedLinuxDefaults(*this) || !Exec(db_, mark.c_str())) return false;
  }
  return transaction.Commit();
}

RegistryKey Registry::OpenKey(Hive hive, std::string_view path) {
  if (!IsOpen()) return {};
  const auto id = FindKey(db_, hive, path);
  if (!id) return {};
  return RegistryKey(this, *id, false);
}

RegistryKey Registry::CreateKey(Hive hive, std::string_view path) {
  if (!IsOpen()) return {};
  const auto names = SplitKeyPath(path);
  if (!names) return {};
  Transaction transaction(db_);
  if (!transaction.IsOpen()) return {};
  std::optional<std::int64_t> id = HiveId(hive);
  for (std::string_view name : *names) {
    id = FindOrCreateSubkey(db_, *id, name);
    if (!id) return {};
  }
  if (!transaction.Commit()) return {};
  return RegistryKey(this, *id, true);
}

bool Registry::KeyExists(Hive hive, std::string_view path) {
  return IsOpen() && FindKey(db_, hive, path).has_value();
}

bool Registry::DeleteKey(Hive hive, std::string_view path) {
  if (!IsOpen()) return false;
  Transaction transaction(db_);
  if (!transaction.IsOpen()) return false;
  const auto id = FindKey(db_, hive, path);
  if (!id || *id == HiveId(hive)) return false;
  return Statement(db_, kDeleteTreeValues).Bind(1, *id).Run() &&
         Statement(db_, kDeleteTreeKeys).Bind(1, *id).Run() && transaction.Commit();
}

bool Registry::RunAtomically(const std::function<bool()>& work) {
  if (!IsOpen()) return false;
  Transaction transaction(db_);
  return transaction.IsOpen() && work() && transaction.Commit();
}

// ---- Seeding ----

bool SeedLinuxDefaults(Registry& registry) {
  struct SeedValue {
    Hive hive;
    std::string_view key;
    std::string_view name;
    std::string_view text;
  };
  constexpr std::string_view kWindows = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  constexpr std::string_view kProfiles =
      "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  constexpr std::string_view kShellFolders =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  // "c:\Desktop", "c:\My Documents" and "c:\My Documents\My Pictures" are aliases of the
  // person's own folders (platform/paths.h); the others are folders of the C root.
  const std::array<SeedValue, 7> seeds = {{
      {Hive::kLocalMachine, kWindows, "ProgramFilesDir", "c:\\Program Files"},
      {Hive::kLocalMachine, kWindows, "SystemRoot", "c:\\Windows"},
      {Hive::kLocalMachine, kProfiles, "ProfilesDirectory", "c:\\Users"},
      {Hive::kCurrentUser, kShellFolders, "Desktop", "c:\\Desktop"},
      {Hive::kCurrentUser, kShellFolders, "Start Menu", "c:\\Windows\\Start Menu"},
      {Hive::kCurrentUser, kShellFolders, "Personal", "c:\\My Documents"},
      {Hive::kCurrentUser, kShellFolders, "My Pictures", "c:\\My Documents\\My Pictures"},
  }};
  return registry.RunAtomically([&] {
    for (const SeedValue& seed : seeds)
      if (!registry.CreateKey(seed.hive, seed.key).WriteString(seed.name, seed.text)) return false;
    return true;
  });
}

}  // namespace quelda
