#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace quelda::server {

// The open connections of this process, in all and per client address. A connection counts from
// accept to close; while it waits for a request (a new connection, or a kept-alive one between
// requests) it is idle and may be closed to make room. When a new connection would pass a limit,
// the longest idle connection of its address (for the address limit) or of any address (for the
// total) is closed instead; a full server with no idle connection closes the one that has been
// reading a body longest (slow bodies from many addresses would otherwise hold every place). Only
// when there is none of those either is the new connection refused. So a crowd of idle sockets or
// slow bodies cannot lock mail readers out, and no address can hold more than its share.
// Used from the network thread only.
class ConnectionLimiter {
 public:
  // What the limiter needs of a connection: a way to close it while it is idle or reading a body.
  class Connection {
   public:
    virtual void CloseToMakeRoom() = 0;

   protected:
    ~Connection() = default;
  };

  ConnectionLimiter(std::size_t maxTotal, std::size_t maxPerAddress, std::size_t crowdedPercent);

  // Counts a new connection (idle) when it may stay, after closing others if needed.
  bool Admit(Connection& connection, const std::string& address);
  void SetIdle(Connection& connection, bool idle);
  // While a connection reads a request body (never while it is idle).
  void SetReadingBody(Connection& connection, bool reading);
  // Forgets a closed connection; harmless when it is not counted.
  void Remove(Connection& connection);

  std::size_t Count() const { return connections_.size(); }
  std::size_t CountOf(const std::string& address) const;
  // Past the crowded share: idle connections get a short time to speak.
  bool Crowded() const { return connections_.size() > crowdedAt_; }
  std::size_t Evicted() const { return evicted_; }

 private:
  using IdleList = std::list<Connection*>;
  struct Address {
    std::size_t count = 0;
    IdleList idle;  // longest idle first
  };
  struct Entry {
    std::string address;
    bool idle = false;
    bool readingBody = false;
    IdleList::iterator anyPosition;
    IdleList::iterator addressPosition;
    IdleList::iterator bodyPosition;
  };
  bool EvictOldest(IdleList& list);
  void Unlist(Entry& entry, Address& address);

  std::size_t maxTotal_;
  std::size_t maxPerAddress_;
  std::size_t crowdedAt_;
  std::size_t evicted_ = 0;
  std::unordered_map<Connection*, Entry> connections_;
  std::unordered_map<std::string, Address> addresses_;
  IdleList idle_;         // every address, longest idle first
  IdleList readingBody_;  // every address, longest reading first
};

}  // namespace quelda::server
