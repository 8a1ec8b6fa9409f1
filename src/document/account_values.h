#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/card_object.h"

namespace quelda {

// The values the service server keeps for the signed-in account (its e-mail address, its card
// number, the reminder address...), by text id. They belong to the account, not to the card: New
// and Open leave them alone; signing out empties them. Texts are Windows-1252 byte strings,
// stored right-trimmed and cut to 4096 bytes.
class AccountValues {
 public:
  void Set(std::int32_t id, std::string_view text);
  // The text of a value, or "" when the server sent none.
  std::string Get(std::int32_t id) const;
  // A value read as a whole number; 0 when it is none.
  std::int64_t GetNumber(std::int32_t id) const;
  void Clear() { items_.clear(); }
  const std::vector<InfoItem>& Items() const { return items_; }

 private:
  std::vector<InfoItem> items_;
};

}  // namespace quelda
