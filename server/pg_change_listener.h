#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "server/account_store.h"

struct pg_conn;

namespace quelda::server {

// Listens on the change channel with a connection of its own, on a thread of its own, and calls
// back with each account's name that another server changed. When the connection is lost it
// connects again by itself; notifications sent meanwhile are lost, so the callback then gets an
// empty name ("drop everything") once the listener is back.
class PgChangeListener final : public ChangeListener {
 public:
  PgChangeListener(std::string location, std::string ownSource, Callback callback);
  ~PgChangeListener() override;
  PgChangeListener(const PgChangeListener&) = delete;
  PgChangeListener& operator=(const PgChangeListener&) = delete;

 private:
  void Run();
  bool Listen();
  // Waits for notifications and hands them on; returns when the connection breaks or on stop.
  void Receive();

  std::string location_;
  std::string ownSource_;
  Callback callback_;
  pg_conn* connection_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace quelda::server
