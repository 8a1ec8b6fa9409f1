/*
 * Chooses the backend from the location string. A postgres URL opens the PostgreSQL store, and any
 * other location is opened as an SQLite file path. Only PostgreSQL gets a change listener.
 */
#include "server/account_store.h"

#include "server/pg_change_listener.h"
#include "server/postgres_account_store.h"
#include "server/sqlite_account_store.h"

namespace quelda::server {

// Highlight(3) gives "hl3". The slot is not range-checked here.
std::string file_kind::Highlight(int slot) { return "hl" + std::to_string(slot); }

bool IsPostgresLocation(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<AccountStore> OpenAccountStore(const std::string& location, std::string& error) {
  if (IsPostgresLocation(location)) return PostgresAccountStore::Open(location, error);
  return SqliteAccountStore::Open(location, error);
}

std::unique_ptr<ChangeListener> ListenForChanges(const std::string& location,
                                                 const std::string& ownSource,
                                                 ChangeListener::Callback callback) {
  if (!IsPostgresLocation(location)) return nullptr;
  return std::make_unique<PgChangeListener>(location, ownSource, std::move(callback));
}

}  // namespace quelda::server
