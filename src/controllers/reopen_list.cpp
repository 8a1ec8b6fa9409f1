/*
 * Keeps the reopen list's file slots in most-recent-first order and turns them into Reopen menu
 * items; Add reorders the slots, and MenuItems reads them up to the first blank one.
 */
#include "controllers/reopen_list.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.h"
#include "document/card_document.h"

namespace quelda {

namespace {

std::string NameWithoutFolderAndExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

void ReopenList::Add(const std::string& path) {
  if (path.empty()) return;
  for (std::size_t slot = kFirstFile; slot <= kLastFile; ++slot) {
    if (!EqualsIgnoringAsciiCase(entries_[slot], path)) continue;
    // Pulling the later slots up blanks slot 8, so the shift below drops that blank instead of a
    // file. A path found in slot 3 goes to slot 1, and the old slots 1 and 2 move to 2 and 3.
    for (std::size_t next = slot; next < kLastFile; ++next) entries_[next] = entries_[next + 1];
    entries_[kLastFile].clear();
    break;
  }
  for (std::size_t slot = kLastFile; slot > kFirstFile; --slot) entries_[slot] = entries_[slot - 1];
  entries_[kFirstFile] = path;
}

std::vector<ReopenList::MenuItem> ReopenList::MenuItems() const {
  std::vector<MenuItem> items;
  for (std::size_t slot = kFirstFile; slot <= kLastFile; ++slot) {
    const std::string text(Trim(entries_[slot]));
    if (text.empty()) break;
    items.push_back({slot, NameWithoutFolderAndExtension(text)});
  }
  return items;
}

}  // namespace quelda
