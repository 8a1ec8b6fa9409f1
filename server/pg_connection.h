#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace quelda::server {

// One parameter of a statement: text (names, numbers) or raw bytes (file contents).
struct PgParam {
  PgParam(std::string_view text) : value(text) {}                  // NOLINT: implicit on purpose
  PgParam(const std::string& text) : value(text) {}                // NOLINT
  PgParam(const char* text) : value(text) {}                       // NOLINT
  PgParam(std::int64_t number) : value(std::to_string(number)) {}  // NOLINT
  static PgParam Bytes(std::string_view bytes) {
    PgParam param(bytes);
    param.binary = true;
    return param;
  }
  std::string value;
  bool binary = false;
};

// The rows of a statement, every column in binary form: text as its bytes, bytea as its bytes and
// bigint (the only number type the schema uses) as a number.
class PgRows {
 public:
  explicit PgRows(pg_result* result);
  ~PgRows();
  PgRows(PgRows&& other) noexcept;
  PgRows& operator=(PgRows&&) = delete;
  PgRows(const PgRows&) = delete;

  bool Ok() const { return ok_; }
  int Count() const;
  // Rows a command changed (INSERT, UPDATE, DELETE).
  int Changed() const;
  std::string Text(int row, int column) const;
  std::int64_t Number(int row, int column) const;

 private:
  pg_result* result_;
  bool ok_ = false;
};

// A libpq connection that connects again by itself. A statement that fails because the server
// cannot be reached throws StoreUnavailable; the next call tries to connect again, at most once
// per kReconnectInterval, so a replica without its database answers at once instead of waiting
// for a connection timeout on every request.
class PgConnection {
 public:
  // Connects at once; null with `error` set when that fails.
  static std::unique_ptr<PgConnection> Open(const std::string& location, std::string& error);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  PgRows Run(const char* sql, std::initializer_list<PgParam> params = {});
  // A statement without parameters or rows (a transaction's BEGIN, a schema).
  bool Execute(const char* sql);
  pg_conn* Raw() { return connection_; }

  // The connection parameters for an address: bounded connect time and dead-peer detection.
  static pg_conn* Connect(const std::string& location);

 private:
  explicit PgConnection(std::string location, pg_conn* connection)
      : location_(std::move(location)), connection_(connection) {}
  void EnsureConnected();
  void ThrowIfLost();

  std::string location_;
  pg_conn* connection_;
  std::chrono::steady_clock::time_point lastAttempt_{};
};

// BEGIN ... COMMIT on a PgConnection, rolled back unless committed.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& connection);
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  bool Active() const { return active_; }
  bool Commit();

 private:
  PgConnection& connection_;
  bool active_ = false;
};

}  // namespace quelda::server
