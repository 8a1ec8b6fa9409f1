#pragma once

#include <array>
#include <cstdint>

// The tables of the store, as a list of migrations per database engine. Both lists describe the
// same tables; entry N brings a database from schema version N to N+1, and a server applies the
// missing ones when it starts (the version is kept in the table schema_version).
namespace quelda::server::store_schema {

// Version 1 is the schema of the first servers, before versions were kept: every statement says
// IF NOT EXISTS, so such a database takes the version without change.
inline constexpr std::array<const char*, 4> kSqliteMigrations = {
    R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  reminder TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS files (
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  bytes BLOB NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY (name, kind)
);
CREATE TABLE IF NOT EXISTS reset_tokens (
  token_hash TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  expires INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS registrations (
  address TEXT NOT NULL,
  time INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS registrations_by_address ON registrations (address, time);
CREATE TABLE IF NOT EXISTS reset_requests (
  name TEXT NOT NULL,
  address TEXT NOT NULL,
  time INTEGER NOT NULL,
  mailed INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS reset_requests_by_address ON reset_requests (address, time);
CREATE INDEX IF NOT EXISTS reset_requests_by_name ON reset_requests (name, time);
)sql",
    R"sql(
CREATE TABLE sign_in_failures (
  key TEXT PRIMARY KEY,
  count INTEGER NOT NULL,
  last_ms INTEGER NOT NULL
);
CREATE INDEX sign_in_failures_by_age ON sign_in_failures (last_ms);
CREATE TABLE mail_queue (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created INTEGER NOT NULL
);
)sql",
    R"sql(
CREATE INDEX reset_requests_by_time ON reset_requests (time);
)sql",
    R"sql(
CREATE TABLE view_counts (
  name TEXT NOT NULL,
  day INTEGER NOT NULL,
  card_fetches INTEGER NOT NULL,
  page_visits INTEGER NOT NULL,
  banner_clicks INTEGER NOT NULL,
  PRIMARY KEY (name, day)
);
CREATE INDEX view_counts_by_day ON view_counts (day);
)sql",
};

inline constexpr std::array<const char*, 4> kPostgresMigrations = {
    R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  reminder TEXT NOT NULL DEFAULT '',
  created BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS files (
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  bytes BYTEA NOT NULL,
  time BIGINT NOT NULL,
  PRIMARY KEY (name, kind)
);
CREATE TABLE IF NOT EXISTS reset_tokens (
  token_hash TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  expires BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS registrations (
  address TEXT NOT NULL,
  time BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS registrations_by_address ON registrations (address, time);
CREATE TABLE IF NOT EXISTS reset_requests (
  name TEXT NOT NULL,
  address TEXT NOT NULL,
  time BIGINT NOT NULL,
  mailed BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS reset_requests_by_address ON reset_requests (address, time);
CREATE INDEX IF NOT EXISTS reset_requests_by_name ON reset_requests (name, time);
)sql",
    R"sql(
CREATE TABLE sign_in_failures (
  key TEXT PRIMARY KEY,
  count BIGINT NOT NULL,
  last_ms BIGINT NOT NULL
);
CREATE INDEX sign_in_failures_by_age ON sign_in_failures (last_ms);
CREATE TABLE mail_queue (
  id BIGSERIAL PRIMARY KEY,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created BIGINT NOT NULL
);
)sql",
    R"sql(
CREATE INDEX reset_requests_by_time ON reset_requests (time);
)sql",
    R"sql(
CREATE TABLE view_counts (
  name TEXT NOT NULL,
  day BIGINT NOT NULL,
  card_fetches BIGINT NOT NULL,
  page_visits BIGINT NOT NULL,
  banner_clicks BIGINT NOT NULL,
  PRIMARY KEY (name, day)
);
CREATE INDEX view_counts_by_day ON view_counts (day);
)sql",
};

inline constexpr const char* kVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

// The PostgreSQL notification channel of changed accounts. The payload is "SOURCE NAME": the
// writing server's change source (see AccountStore::SetChangeSource), then the account's name,
// which has no blank. A payload without a blank is a name alone.
inline constexpr const char* kChangeChannel = "quelda_files";

// Records of registrations and password mails are needed for a day at most; older ones go (the
// password-mail records on a timer, through their index by time).
inline constexpr std::int64_t kRecordLifetimeSeconds = 2 * 24 * 60 * 60;
// Every this many added failures, counts older than their memory are purged.
inline constexpr int kFailurePurgeEvery = 256;

}  // namespace quelda::server::store_schema
