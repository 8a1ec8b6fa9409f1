#include "imaging/color_census.h"

namespace quelda {
namespace {

// No 24-bit colour has this key, so it marks a free slot.
constexpr std::uint32_t kEmptyKey = 0xFFFFFFFFu;
constexpr std::size_t kInitialSlots = 512;

std::uint32_t SlotOf(std::uint32_t key, std::uint32_t mask) {
  // Fibonacci hashing spreads the neighbouring colours of gradients over the table.
  return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

ColorCensus::ColorCensus(const Bitmap& bitmap, std::size_t max_colors) {
  slot_keys_.assign(kInitialSlots, kEmptyKey);
  slot_ids_.assign(kInitialSlots, 0);
  slot_mask_ = static_cast<std::uint32_t>(kInitialSlots - 1);

  const std::size_t pixel_count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  const std::uint8_t* rgb = bitmap.Data().data();
  std::uint32_t previous_key = kEmptyKey;
  std::uint32_t previous_id = 0;
  for (std::size_t i = 0; i < pixel_count; ++i, rgb += 3) {
    const std::uint32_t key = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    // Runs of one colour are the common case in cards: skip the table for them.
    if (key != previous_key) {
      previous_key = key;
      previous_id = Insert(key);
      if (colors_.size() > max_colors) {
        complete_ = false;
        return;
      }
    }
    ++counts_[previous_id];
  }
}

std::uint32_t ColorCensus::IdOf(ColorRef color) const {
  const auto key = static_cast<std::uint32_t>(color);
  std::uint32_t slot = SlotOf(key, slot_mask_);
  while (slot_keys_[slot] != key && slot_keys_[slot] != kEmptyKey) slot = (slot + 1) & slot_mask_;
  return slot_ids_[slot];
}

std::uint32_t ColorCensus::Insert(std::uint32_t key) {
  std::uint32_t slot = SlotOf(key, slot_mask_);
  while (slot_keys_[slot] != kEmptyKey) {
    if (slot_keys_[slot] == key) return slot_ids_[slot];
    slot = (slot + 1) & slot_mask_;
  }
  const auto id = static_cast<std::uint32_t>(colors_.size());
  slot_keys_[slot] = key;
  slot_ids_[slot] = id;
  colors_.push_back(static_cast<ColorRef>(key));
  counts_.push_back(0);
  // Keep the table at most half full so that probe chains stay short.
  if (colors_.size() * 2 > slot_keys_.size()) Grow();
  return id;
}

void ColorCensus::Grow() {
  const std::size_t slots = slot_keys_.size() * 2;
  slot_keys_.assign(slots, kEmptyKey);
  slot_ids_.assign(slots, 0);
  slot_mask_ = static_cast<std::uint32_t>(slots - 1);
  for (std::uint32_t id = 0; id < colors_.size(); ++id) {
    const auto key = static_cast<std::uint32_t>(colors_[id]);
    std::uint32_t slot = SlotOf(key, slot_mask_);
    while (slot_keys_[slot] != kEmptyKey) slot = (slot + 1) & slot_mask_;
    slot_keys_[slot] = key;
    slot_ids_[slot] = id;
  }
}

}  // namespace quelda
