/*
 * Wraps libpq. PgRows owns one result and reads its binary columns, and PgConnection runs
 * parameterized statements. PgConnection also reconnects lazily, at most once per
 * kReconnectInterval, and reports a lost connection as StoreUnavailable. PgTransaction pairs BEGIN
 * with COMMIT, or with a rollback in its destructor.
 */
#include "server/pg_connection.h"

#include <libpq-fe.h>

#include <cstring>

#include "server/account_store.h"
#include "server/server_limits.h"

namespace quelda::server {

PgRows::PgRows(pg_result* result) : result_(result) {
  // A null result counts as a failed statement, so Count and Changed then give 0.
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

PgRows::~PgRows() { PQclear(result_); }

PgRows::PgRows(PgRows&& other) noexcept : result_(other.result_), ok_(other.ok_) {
  other.result_ = nullptr;
}

int PgRows::Count() const { return ok_ ? PQntuples(result_) : 0; }

int PgRows::Changed() const {
  const char* changed = ok_ ? PQcmdTuples(result_) : "";
  // PQcmdTuples gives the count as text, e.g. "3" after an UPDATE of three rows, and is empty for
  // commands that report none.
  return *changed ? std::atoi(changed) : 0;
}

std::string PgRows::Text(int row, int column) const {
  if (PQgetisnull(result_, row, column)) return {};
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgRows::Number(int row, int column) const {
  // Only an 8-byte value is decoded, as a bigint; NULL and any other length read as 0.
  if (PQgetisnull(result_, row, column) || PQgetlength(result_, row, column) != 8) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column));
  std::uint64_t value = 0;
  // Most significant byte first: the bytes 00 00 00 00 00 00 01 2C give 300.
  for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
  return static_cast<std::int64_t>(value);
}

pg_conn* PgConnection::Connect(const std::string& location) {
  const std::string timeout = std::to_string(kDatabaseConnectTimeout.count());
  const char* keywords[] = {
      "dbname",          "connect_timeout",     "application_name", "keepalives",
      "keepalives_idle", "keepalives_interval", "keepalives_count", nullptr};
  const char* values[] = {location.c_str(), timeout.c_str(), "quelda-server", "1", "5", "2", "2",
                          nullptr};
  // expand_dbname = 1 lets `location` be a full connection string or URI, not just a database
  // name.
  pg_conn* connection = PQconnectdbParams(keywords, values, 1);
  // Notices ("already exists, skipping") are for people at a console, not for the server's log.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  return connection;
}

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& location, std::string& error) {
  pg_conn* connection = Connect(location);
  if (PQstatus(connection) != CONNECTION_OK) {
    error = std::string("cannot connect to the database: ") + PQerrorMessage(connection);
    while (!error.empty() && error.back() == '\n') error.pop_back();
    PQfinish(connection);
    return nullptr;
  }
  return std::unique_ptr<PgConnection>(new PgConnection(location, connection));
}

PgConnection::~PgConnection() { PQfinish(connection_); }

void PgConnection::EnsureConnected() {
  if (PQstatus(connection_) == CONNECTION_OK) return;
  const auto now = std::chrono::steady_clock::now();
  // Within kReconnectInterval of the last attempt this fails at once, without touching the
  // network.
  if (now - lastAttempt_ < kReconnectInterval) throw StoreUnavailable("database unavailable");
  lastAttempt_ = now;
  PQreset(connection_);
  if (PQstatus(connection_) != CONNECTION_OK) throw StoreUnavailable("database unavailable");
}

void PgConnection::ThrowIfLost() {
  if (PQstatus(connection_) != CONNECTION_OK) {
    // Stamping the loss makes the next call wait a full kReconnectInterval before it tries again.
    lastAttempt_ = std::chrono::steady_clock::now();
    throw StoreUnavailable("database connection lost");
  }
}

PgRows PgConnection::Run(const char* sql, std::initializer_list<PgParam> params) {
  EnsureConnected();
  // Parameter types are left to the server (null type array), and all results come back binary, as
  // PgRows::Number expects.
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgParam& param : params) {
    values.push_back(param.value.data());
    lengths.push_back(static_cast<int>(param.value.size()));
    formats.push_back(param.binary ? 1 : 0);
  }
  // Text parameters must end with a zero byte; std::string's data() does.
  PgRows rows(PQexecParams(connection_, sql, static_cast<int>(values.size()), nullptr,
                           values.data(), lengths.data(), formats.data(), 1));
  // A failed statement on a live connection is returned to the caller as not Ok; it throws only
  // when the connection itself is gone.
  if (!rows.Ok()) ThrowIfLost();
  return rows;
}

bool PgConnection::Execute(const char* sql) {
  EnsureConnected();
  PgRows rows(PQexec(connection_, sql));
  if (!rows.Ok()) ThrowIfLost();
  return rows.Ok();
}

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) {
  // If BEGIN fails without losing the connection, the transaction stays inactive, and callers must
  // check Active.
  active_ = connection_.Execute("BEGIN");
}

PgTransaction::~PgTransaction() {
  if (!active_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (const StoreUnavailable&) {
    // The server rolls back by itself when the connection is gone.
  }
}

bool PgTransaction::Commit() {
  if (!active_) return false;
  // Cleared before COMMIT, so the destructor sends no ROLLBACK even if COMMIT fails or throws.
  active_ = false;
  return connection_.Execute("COMMIT");
}

}  // namespace quelda::server
