/*
 * Stores account values as id and text pairs searched in order: Set overwrites the first item with
 * the id or appends one, and GetNumber reads it through ParseWholeNumber.
 */
#include "document/account_values.h"

#include "document/card_document.h"

namespace quelda {

void AccountValues::Set(std::int32_t id, std::string_view text) {
  const std::string stored = StoredText(text);
  for (InfoItem& item : items_) {
    if (item.id != id) continue;
    item.text = stored;
    return;
  }
  items_.push_back({id, stored});
}

std::string AccountValues::Get(std::int32_t id) const {
  for (const InfoItem& item : items_)
    if (item.id == id) return item.text;
  return {};
}

std::int64_t AccountValues::GetNumber(std::int32_t id) const { return ParseWholeNumber(Get(id)); }

}  // namespace quelda
