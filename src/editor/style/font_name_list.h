#pragma once

#include <string>
#include <vector>

namespace quelda {

// The entries of the font name list: the installed families, and the stored name of a line's
// font that is not installed on this machine as one extra entry, so that showing a card made
// elsewhere never loses or replaces its font. Names are Windows-1252 bytes.
class FontNameList {
 public:
  explicit FontNameList(std::vector<std::string> installed = {});

  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t InstalledCount() const { return installedCount_; }
  // The entry that shows a font name: the last installed family equal to it ignoring letter
  // case, else an extra entry holding the name as stored (replacing an earlier extra entry).
  // -1 for an empty name.
  int Show(const std::string& name);

 private:
  std::size_t installedCount_;
  std::vector<std::string> entries_;
};

// A family name (UTF-8, as the font database gives it) as Windows-1252 bytes, or empty when a
// character of it does not fit Windows-1252: card files could not keep such a name.
std::string StoredFamilyName(const std::string& utf8);

}  // namespace quelda
