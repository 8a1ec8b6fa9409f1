#include "server/pg_change_listener.h"

#include <libpq-fe.h>
#include <poll.h>

#include "server/pg_connection.h"
#include "server/server_limits.h"
#include "server/store_schema.h"

namespace quelda::server {

PgChangeListener::PgChangeListener(std::string location, Callback callback)
    : location_(std::move(location)), callback_(std::move(callback)) {
  thread_ = std::thread([this] { Run(); });
}

PgChangeListener::~PgChangeListener() {
  stop_ = true;
  thread_.join();
  PQfinish(connection_);
}

bool PgChangeListener::Listen() {
  PQfinish(connection_);
  connection_ = PgConnection::Connect(location_);
  if (PQstatus(connection_) != CONNECTION_OK) return false;
  const std::string command = std::string("LISTEN ") + store_schema::kChangeChannel;
  PGresult* result = PQexec(connection_, command.c_str());
  const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  return listening;
}

void PgChangeListener::Run() {
  bool first = true;
  while (!stop_) {
    if (Listen()) {
      // Whatever changed while nobody listened is unknown: everything held may be old.
      if (!first) callback_(std::string());
      first = false;
      Receive();
      continue;
    }
    first = false;
    for (auto waited = std::chrono::milliseconds(0); waited < kReconnectInterval && !stop_;
         waited += kChangeListenerWake)
      std::this_thread::sleep_for(kChangeListenerWake);
  }
}

void PgChangeListener::Receive() {
  while (!stop_) {
    pollfd socket{PQsocket(connection_), POLLIN, 0};
    if (socket.fd < 0) return;
    const int ready = poll(&socket, 1, static_cast<int>(kChangeListenerWake.count()));
    if (ready < 0) continue;
    if (ready > 0 && !PQconsumeInput(connection_)) return;
    while (PGnotify* notice = PQnotifies(connection_)) {
      callback_(notice->extra ? std::string(notice->extra) : std::string());
      PQfreemem(notice);
    }
    if (PQstatus(connection_) != CONNECTION_OK) return;
  }
}

}  // namespace quelda::server
