/*
 * Tracks open connections in total and per address, and decides on admission which idle or
 * body-reading connection to close to make room. Each counted connection has an Entry holding its
 * address, its state flags and its iterators into up to three lists. These are the shared idle
 * list, its address's idle list and the reading-body list, so leaving any list takes constant
 * time. The expected order of calls is Admit on accept (the connection starts idle),
 * SetIdle(false) when a request begins, SetReadingBody while a body arrives, and Remove on close.
 */
#include "server/connection_limiter.h"

namespace quelda::server {

// Integer division rounds the crowded mark down: a total of 200 at 75 percent gives 150, so
// Crowded is true from the 151st connection.
ConnectionLimiter::ConnectionLimiter(std::size_t maxTotal, std::size_t maxPerAddress,
                                     std::size_t crowdedPercent)
    : maxTotal_(maxTotal),
      maxPerAddress_(maxPerAddress),
      crowdedAt_(maxTotal * crowdedPercent / 100) {}

std::size_t ConnectionLimiter::CountOf(const std::string& address) const {
  const auto found = addresses_.find(address);
  return found == addresses_.end() ? 0 : found->second.count;
}

bool ConnectionLimiter::EvictOldest(IdleList& list) {
  if (list.empty()) return false;
  Connection* oldest = list.front();
  // The connection is removed before its close is asked for, so any later Remove for it finds
  // nothing and changes no count.
  Remove(*oldest);
  ++evicted_;
  oldest->CloseToMakeRoom();
  return true;
}

bool ConnectionLimiter::Admit(Connection& connection, const std::string& address) {
  // Admitting a connection twice is accepted without counting it again.
  if (connections_.count(&connection) != 0) return true;
  if (const auto found = addresses_.find(address);
      found != addresses_.end() && found->second.count >= maxPerAddress_) {
    // When the address is full, only that address's own idle connections can make room. If it has
    // none, the connection is refused even if the server has room.
    if (!EvictOldest(found->second.idle)) return false;
  }
  // The total limit evicts any idle connection first, and the longest body reader only if no
  // connection is idle. An eviction in the per-address step has already lowered the size.
  if (connections_.size() >= maxTotal_ && !EvictOldest(idle_) && !EvictOldest(readingBody_))
    return false;
  Address& entry = addresses_[address];
  ++entry.count;
  // The entry starts with idle false, so the SetIdle call that follows really lists it.
  connections_.emplace(&connection, Entry{address, false, false, {}, {}, {}});
  SetIdle(connection, true);
  return true;
}

void ConnectionLimiter::SetIdle(Connection& connection, bool idle) {
  const auto found = connections_.find(&connection);
  if (found == connections_.end() || found->second.idle == idle) return;
  Entry& entry = found->second;
  Address& address = addresses_[entry.address];
  if (idle) {
    // Adding at the back keeps the lists longest-idle first. The stored iterators stay valid while
    // other elements come and go, because std::list never moves its nodes.
    entry.anyPosition = idle_.insert(idle_.end(), &connection);
    entry.addressPosition = address.idle.insert(address.idle.end(), &connection);
    entry.idle = true;
  } else {
    Unlist(entry, address);
  }
}

void ConnectionLimiter::SetReadingBody(Connection& connection, bool reading) {
  const auto found = connections_.find(&connection);
  if (found == connections_.end() || found->second.readingBody == reading) return;
  Entry& entry = found->second;
  if (reading) {
    entry.bodyPosition = readingBody_.insert(readingBody_.end(), &connection);
  } else {
    // The stored iterator lets the connection leave the list without a search.
    readingBody_.erase(entry.bodyPosition);
  }
  entry.readingBody = reading;
}

void ConnectionLimiter::Unlist(Entry& entry, Address& address) {
  if (!entry.idle) return;
  idle_.erase(entry.anyPosition);
  address.idle.erase(entry.addressPosition);
  entry.idle = false;
}

void ConnectionLimiter::Remove(Connection& connection) {
  const auto found = connections_.find(&connection);
  if (found == connections_.end()) return;
  const auto address = addresses_.find(found->second.address);
  // The connection leaves both idle lists and the body list before its address's count drops. The
  // address is erased only at zero, and never while a listed connection still points into its idle
  // list.
  Unlist(found->second, address->second);
  SetReadingBody(connection, false);
  if (--address->second.count == 0) addresses_.erase(address);
  connections_.erase(found);
}

}  // namespace quelda::server
