/*
 * Keeps the installed font names, followed by at most one extra entry for a name that is not
 * installed.
 */
#include "editor/style/font_name_list.h"

#include "base/ascii_case.h"
#include "base/codepage.h"

namespace quelda {

FontNameList::FontNameList(std::vector<std::string> installed)
    : installedCount_(installed.size()), entries_(std::move(installed)) {}

// Each call first drops the previous extra entry, so a name shown earlier never stays in the list;
// empty gives -1.
int FontNameList::Show(const std::string& name) {
  entries_.resize(installedCount_);
  if (name.empty()) return -1;
  // Searches from the end, so among duplicate installed names the last case-insensitive match is
  // the one returned.
  for (std::size_t i = installedCount_; i-- > 0;)
    if (EqualsIgnoringAsciiCase(entries_[i], name)) return static_cast<int>(i);
  entries_.push_back(name);
  return static_cast<int>(installedCount_);
}

std::string StoredFamilyName(const std::string& utf8) {
  const std::string stored = Utf8ToWindows1252(utf8);
  // The name is empty when it does not come back unchanged from Windows-1252, as with characters
  // outside that code page.
  return Windows1252ToUtf8(stored) == utf8 ? stored : std::string();
}

}  // namespace quelda
