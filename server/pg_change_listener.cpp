/*
 * Keeps a dedicated LISTEN connection on a background thread and passes the account names from
 * change notices to the callback, leaving out notices this server sent itself. Run alternates
 * Listen and Receive until the destructor sets stop_; both loops recheck stop_ at least every
 * kChangeListenerWake while waiting.
 */
#include "server/pg_change_listener.h"

#include <libpq-fe.h>
#include <poll.h>

#include <optional>
#include <string_view>

#include "server/pg_connection.h"
#include "server/server_limits.h"
#include "server/store_schema.h"

namespace quelda::server {

namespace {

// The changed account's name, or nothing for news of the server's own change (see kChangeChannel).
std::optional<std::string> ForeignName(std::string_view news, std::string_view ownSource) {
  // The payload is "<source> <name>": "s1 alice" gives nothing when the own source is "s1" and
  // gives "alice" otherwise. A payload without a blank is taken whole as the name.
  const auto blank = news.find(' ');
  if (blank == std::string_view::npos) return std::string(news);
  if (!ownSource.empty() && news.substr(0, blank) == ownSource) return std::nullopt;
  return std::string(news.substr(blank + 1));
}

}  // namespace

PgChangeListener::PgChangeListener(std::string location, std::string ownSource, Callback callback)
    : location_(std::move(location)),
      ownSource_(std::move(ownSource)),
      callback_(std::move(callback)) {
  // The thread starts last, once every member it reads is initialized, since thread_ is declared
  // last.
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
    // Clearing `first` after a failed attempt too means a listener that starts while the database
    // is down still reports "drop everything" once it connects.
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
    // A poll error such as an interrupt is simply retried.
    if (ready < 0) continue;
    if (ready > 0 && !PQconsumeInput(connection_)) return;
    while (PGnotify* notice = PQnotifies(connection_)) {
      // An empty payload would read as "drop everything"; no server sends one.
      const auto name = ForeignName(notice->extra ? notice->extra : "", ownSource_);
      if (name && !name->empty()) callback_(*name);
      PQfreemem(notice);
    }
    if (PQstatus(connection_) != CONNECTION_OK) return;
  }
}

}  // namespace quelda::server
