/*
 * Stamps a version number into a card picture, reads it back, and records when each version was
 * confirmed, so that a fetch can be judged stale. VersionedCard and CardVersion share row
 * kVersionRow. VersionLog's confirmations must be added in increasing version order, because
 * StaleFor binary-searches them.
 */
#include "server/load_card_versions.h"

#include <algorithm>
#include <string_view>

#include "codecs/gif_encoder.h"
#include "document/card_stamp.h"

namespace quelda::server::load {
namespace {

constexpr int kVersionRow = 2;

}  // namespace

std::string VersionedCard(const Bitmap& card, std::uint32_t version) {
  Bitmap copy = card;
  const std::vector<ColorRef> row = MakeCodeRow(std::to_string(version), copy.Width());
  for (int x = 0; x < copy.Width(); ++x)
    copy.SetPixel(x, kVersionRow, row[static_cast<std::size_t>(x)]);
  const std::vector<std::uint8_t> gif = EncodeGif(copy);
  return std::string(gif.begin(), gif.end());
}

std::uint32_t CardVersion(const Bitmap& card) {
  const std::vector<std::uint8_t> text = ReadCodeRow(card, kVersionRow);
  std::uint32_t version = 0;
  for (std::uint8_t digit : text) {
    // An empty row reads as version 0, and so does a row with any byte that is not a digit.
    if (digit < '0' || digit > '9') return 0;
    version = version * 10 + (digit - '0');
  }
  return version;
}

void VersionLog::Confirmed(std::uint32_t version, Clock::time_point when) {
  confirmed_.emplace_back(version, when);
}

VersionLog::Clock::duration VersionLog::StaleFor(std::uint32_t seen,
                                                 Clock::time_point asked) const {
  // This finds the first entry whose version is above `seen`. For example, with confirmations
  // (1,t1), (2,t2), (3,t3) and seen 1, it finds (2,t2).
  const auto newer = std::upper_bound(
      confirmed_.begin(), confirmed_.end(), seen,
      [](std::uint32_t version, const auto& entry) { return version < entry.first; });
  // A newer version confirmed only after the fetch began does not make the fetched card stale.
  if (newer == confirmed_.end() || newer->second > asked) return Clock::duration::zero();
  return asked - newer->second;
}

}  // namespace quelda::server::load
