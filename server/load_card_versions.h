#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda::server::load {

// Cards that tell which upload they came from, for the load driver's freshness check. Row 2
// carries the version as a code row: the server reads only the first and the last row, and the
// card keeps its colours (the code colours are on every stamped card already).
std::string VersionedCard(const Bitmap& card, std::uint32_t version);
// The version a card carries; 0 for a card without one (the first deploy).
std::uint32_t CardVersion(const Bitmap& card);

// When each version of one account's card was confirmed to its deployer (one deployer per
// account, so versions are confirmed in increasing order), and how old a card a fetch saw was.
class VersionLog {
 public:
  using Clock = std::chrono::steady_clock;

  void Confirmed(std::uint32_t version, Clock::time_point when);
  // How long before `asked` a version newer than `seen` had been confirmed; zero when no newer
  // one had been.
  Clock::duration StaleFor(std::uint32_t seen, Clock::time_point asked) const;
  std::uint32_t Latest() const { return confirmed_.empty() ? 0 : confirmed_.back().first; }

 private:
  std::vector<std::pair<std::uint32_t, Clock::time_point>> confirmed_;
};

}  // namespace quelda::server::load
