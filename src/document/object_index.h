#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelda {

// Finds a card object's place in the list by its id: an open-addressing hash table of
// (id, position) pairs in one array, so a card of a hundred thousand objects reads without an
// allocation per object.
class ObjectIndex {
 public:
  static constexpr std::ptrdiff_t kMissing = -1;

  void Clear();
  void Reserve(std::size_t count);
  // Records the position of an id that is not in the index yet.
  void Add(std::int32_t id, std::size_t position);
  std::ptrdiff_t Find(std::int32_t id) const;

 private:
  struct Slot {
    std::int32_t id;
    std::uint32_t positionPlusOne;  // 0 marks an empty slot
  };
  std::size_t SlotOf(std::int32_t id) const;
  void Grow(std::size_t capacity);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace quelda
