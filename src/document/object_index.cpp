/*
 * Keeps an open-addressing hash table with linear probing. Its capacity is a power of two and at
 * least twice the number of used slots. Each slot stores a position plus one, so a zero marks the
 * slot empty. Entries are never removed one by one; Clear drops them all.
 */
#include "document/object_index.h"

#include <algorithm>
#include <bit>

namespace quelda {

namespace {

constexpr std::size_t kSmallestCapacity = 16;

// Spreads ids over the table (Fibonacci hashing: the high bits of the product).
std::size_t Mix(std::int32_t id) {
  // Takes the top 32 bits of the 64-bit product; SlotOf then masks off the low bits of that.
  return static_cast<std::size_t>(
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 11400714819323198485ull) >> 32);
}

}  // namespace

void ObjectIndex::Clear() {
  slots_.clear();
  used_ = 0;
}

void ObjectIndex::Reserve(std::size_t count) {
  // For example, 100 ids give bit_ceil(201) = 256 slots, and never fewer than 16.
  const std::size_t wanted = std::bit_ceil(count * 2 + 1);
  if (wanted > slots_.size()) Grow(std::max(wanted, kSmallestCapacity));
}

std::size_t ObjectIndex::SlotOf(std::int32_t id) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Mix(id) & mask;
  while (slots_[slot].positionPlusOne != 0 && slots_[slot].id != id) slot = (slot + 1) & mask;
  return slot;
}

void ObjectIndex::Add(std::int32_t id, std::size_t position) {
  // With 16 slots the eighth id still fits, since 8 * 2 is not above 16; the ninth grows the table
  // to 32.
  if ((used_ + 1) * 2 > slots_.size()) Grow(std::max(slots_.size() * 2, kSmallestCapacity));
  Slot& slot = slots_[SlotOf(id)];
  // Adding an id already present overwrites its position without counting it again.
  if (slot.positionPlusOne == 0) ++used_;
  slot = {id, static_cast<std::uint32_t>(position + 1)};
}

std::ptrdiff_t ObjectIndex::Find(std::int32_t id) const {
  // SlotOf needs at least one slot to form its mask.
  if (slots_.empty()) return kMissing;
  const Slot& slot = slots_[SlotOf(id)];
  return slot.positionPlusOne == 0 ? kMissing
                                   : static_cast<std::ptrdiff_t>(slot.positionPlusOne) - 1;
}

void ObjectIndex::Grow(std::size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{0, 0});
  used_ = 0;
  // used_ is rebuilt by re-adding each occupied slot at its new place.
  for (const Slot& slot : old)
    if (slot.positionPlusOne != 0) Add(slot.id, slot.positionPlusOne - 1);
}

}  // namespace quelda
