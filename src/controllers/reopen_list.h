#pragma once

#include <array>
#include <string>
#include <vector>

namespace quelda {

// The main window's reopen list: slot 0 holds the picture being inserted or resized, slots 1 to
// 8 the recently used document files, most recent first, without duplicates that differ only in
// letter case.
class ReopenList {
 public:
  static constexpr std::size_t kSlots = 9;
  static constexpr std::size_t kFirstFile = 1;
  static constexpr std::size_t kLastFile = 8;

  const std::string& Slot(std::size_t slot) const { return entries_[slot]; }
  void SetSlot(std::size_t slot, std::string text) { entries_[slot] = std::move(text); }

  // Puts the path at the top; an entry of the same path moves there; the old slot 8 is lost.
  void Add(const std::string& path);

  struct MenuItem {
    std::size_t slot;
    std::string caption;  // file name without folder and extension
  };
  // The items the Reopen menu shows: slots 1.. up to the first empty one.
  std::vector<MenuItem> MenuItems() const;

 private:
  std::array<std::string, kSlots> entries_;
};

}  // namespace quelda
